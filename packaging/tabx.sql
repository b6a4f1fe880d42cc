/* The settings table of Velaturo and the rights of the login the desks use.
   Run once on the settings database, as its owner or SYSDBA, after creating
   the login (CREATE USER VELATURO PASSWORD '...'), for example:
     isql-fb -user SYSDBA -input /usr/share/velaturo/tabx.sql dbhost:impostazioni
   then the trigger for "velaturo --follow", tabx-eventi.sql beside this file.
   A database that already has TABX needs only the GRANT, a key on CODICE,
   and the trigger. */

/* CODICE's key makes a second desk that picks the same new code at the same
   moment try again with the next one, instead of adding a duplicate row.
   VARCHAR gives TESTO back exactly as written. */
CREATE TABLE TABX (
    CODICE INTEGER NOT NULL,
    NOME   VARCHAR(45) NOT NULL,
    TESTO  VARCHAR(255),
    UTENTE INTEGER,
    CONSTRAINT PK_TABX PRIMARY KEY (CODICE)
);

/* Every logon looks its rows up by name and user. */
CREATE INDEX IX_TABX_NOME_UTENTE ON TABX (NOME, UTENTE);

/* The program only reads, adds and changes rows. */
GRANT SELECT, INSERT, UPDATE ON TABX TO USER VELATURO;

COMMIT;
