/* The settings table of Velaturo and the rights of the login the desks use.
   Run once on the settings database, as its owner or SYSDBA, after creating
   the login (CREATE USER VELATURO PASSWORD '...'), for example:
     isql-fb -user SYSDBA -input /usr/share/velaturo/tabx.sql dbhost:impostazioni
   A database that already has TABX needs only the GRANT, a key on CODICE,
   and the trigger for "velaturo --follow" (tabx-eventi.sql, beside this file). */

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

/* The desks running "velaturo --follow" wake when their user's colour or
   switch changes: after an insert, update or delete of one of the two
   settings the trigger posts the event "velaturo_" followed by the user code
   ("velaturo_0" for the rows of no user), sent at commit. The same trigger
   as tabx-eventi.sql, for a site whose TABX already exists. */
SET TERM ^ ;

CREATE OR ALTER TRIGGER TABX_EVENTI_VELATURO FOR TABX
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
BEGIN
    IF (NOT DELETING) THEN
        IF (NEW.NOME IN ('ColoreFondoCorvida', 'ColoreFondoAssegnaAutomaticamenteFondoCorvida')) THEN
            POST_EVENT 'velaturo_' || IIF(NEW.UTENTE > 0, NEW.UTENTE, 0);
    IF (NOT INSERTING) THEN
        IF (OLD.NOME IN ('ColoreFondoCorvida', 'ColoreFondoAssegnaAutomaticamenteFondoCorvida')) THEN
            POST_EVENT 'velaturo_' || IIF(OLD.UTENTE > 0, OLD.UTENTE, 0);
END^

SET TERM ; ^

COMMIT;
