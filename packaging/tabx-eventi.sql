/* The trigger that tells the desks running "velaturo --follow" that one of
   their user's two settings changed. Run once on the settings database after
   tabx.sql, or alone on a TABX made before, as the owner of TABX or SYSDBA,
   for example:
     isql-fb -user SYSDBA -input /usr/share/velaturo/tabx-eventi.sql dbhost:impostazioni
   Running it again replaces the trigger with this version.

   After an insert, update or delete of the colour or the switch it posts the
   event "velaturo_" followed by the user code (velaturo_7), "velaturo_0" for
   the rows of no user: only that user's desks wake. The event reaches them
   when the transaction commits, never when it rolls back. An update that
   moves a row from one user or name to another tells both users. The login
   of the desks needs no right for it beyond its own: it only listens. */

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
