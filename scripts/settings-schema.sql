/* Tables of the settings database, applied once to a freshly created database.
   The users named in the grants are created beforehand by scripts/firebird-server. */

CREATE TABLE TABX (
    CODICE INTEGER NOT NULL PRIMARY KEY,
    NOME   VARCHAR(45),
    TESTO  VARCHAR(255),
    UTENTE INTEGER
);

GRANT ALL ON TABX TO USER VELATURO;
GRANT SELECT ON TABX TO USER VELATURO_RO;

COMMIT;
