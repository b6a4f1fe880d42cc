/* What the tests' settings database has beyond the table the package ships
   (packaging/tabx.sql, applied first): a login that may only read. The users
   named in the grants are created beforehand by scripts/firebird-server. */

GRANT SELECT ON TABX TO USER VELATURO_RO;

COMMIT;
