/* See tabx_minima.h. */
#include "tabx_minima.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The Firebird calls below report into this one vector, so Controlla has to look at it before the
   next call overwrites it. */
static ISC_STATUS_ARRAY stato;

static void Controlla(const char *dove)
{
    /* Firebird marks an error with 1 followed by a non-zero code; a mere warning leaves that code
       0 and passes. */
    if (stato[0] == 1 && stato[1] != 0) {
        fprintf(stderr, "%s: ", dove);
        isc_print_status(stato);
        exit(1);
    }
}

/* Appends one parameter as tag, one-byte length and text without its NUL, so a value may have at
   most 255 bytes. "UTF8" adds 6 bytes: the tag, 4 and the four letters. */
static void AggiungiDpb(char *dpb, short *lunghezza, char etichetta, const char *valore)
{
    const size_t n = strlen(valore);
    dpb[(*lunghezza)++] = etichetta;
    dpb[(*lunghezza)++] = (char)n;
    memcpy(dpb + *lunghezza, valore, n);
    *lunghezza += (short)n;
}

isc_db_handle LeggiTabx(const char *database, const char *utente_db, const char *password,
                        long utente, char colore[16], char interruttore[16])
{
    char dpb[600];
    short lunghezza = 0;
    dpb[lunghezza++] = isc_dpb_version1;
    AggiungiDpb(dpb, &lunghezza, isc_dpb_user_name, utente_db);
    AggiungiDpb(dpb, &lunghezza, isc_dpb_password, password);
    /* The connection's parameters as velaturo sets them: texts in UTF-8, and
     * 10 s for the server's first answer (its default dbtimeout). */
    AggiungiDpb(dpb, &lunghezza, isc_dpb_lc_ctype, "UTF8");
    dpb[lunghezza++] = isc_dpb_connect_timeout;
    dpb[lunghezza++] = 4;
    dpb[lunghezza++] = 10;
    dpb[lunghezza++] = 0;
    dpb[lunghezza++] = 0;
    dpb[lunghezza++] = 0;
    isc_db_handle db = 0;
    isc_attach_database(stato, 0, database, &db, lunghezza, dpb);
    Controlla("attach");

    isc_tr_handle tr = 0;
    /* With rec_version and nowait, a row being changed elsewhere yields its last committed version
       instead of a wait. */
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_nowait};
    isc_start_transaction(stato, &tr, 1, &db, (short)sizeof tpb, tpb);
    Controlla("start");

    char sql[256];
    snprintf(sql, sizeof sql,
             "SELECT NOME, TESTO FROM TABX WHERE UTENTE = %ld AND NOME IN "
             "('ColoreFondoCorvida', 'ColoreFondoAssegnaAutomaticamenteFondoCorvida')",
             utente);
    isc_stmt_handle st = 0;
    isc_dsql_allocate_statement(stato, &db, &st);
    Controlla("allocate");
    /* XSQLDA declares room for one column only; the union reserves space for two and keeps the
       alignment. */
    union {
        XSQLDA da;
        char spazio[XSQLDA_LENGTH(2)];
    } u;
    XSQLDA *uscita = &u.da;
    uscita->version = SQLDA_VERSION1;
    uscita->sqln = 2;
    isc_dsql_prepare(stato, &tr, &st, 0, sql, 3, uscita);
    Controlla("prepare");
    char nome[2 + 256], testo[2 + 1024];
    short nulli[2];
    uscita->sqlvar[0].sqldata = nome;
    uscita->sqlvar[1].sqldata = testo;
    for (int i = 0; i < 2; ++i) {
        /* The added 1 asks for a null indicator. sqllen stays as prepare set it, so each buffer
           must hold its column's full declared length after the 2-byte count. */
        uscita->sqlvar[i].sqltype = SQL_VARYING + 1;
        uscita->sqlvar[i].sqlind = &nulli[i];
    }
    isc_dsql_execute(stato, &tr, &st, 1, NULL);
    Controlla("execute");

    /* A name without a row leaves its text empty. */
    colore[0] = interruttore[0] = '\0';
    while (isc_dsql_fetch(stato, &st, 1, uscita) == 0) {
        unsigned short n, t;
        memcpy(&n, nome, sizeof n);
        memcpy(&t, testo, sizeof t);
        char *destinazione = n == 18 && memcmp(nome + 2, "ColoreFondoCorvida", 18) == 0 ? colore : interruttore;
        /* A NULL or a text over 15 bytes becomes "", since the 16 bytes must also hold the NUL;
           six colour digits give t = 6. */
        if (nulli[1] || t > 15)
            t = 0;
        memcpy(destinazione, testo + 2, t);
        destinazione[t] = '\0';
    }
    isc_dsql_free_statement(stato, &st, DSQL_drop);
    isc_commit_transaction(stato, &tr);
    Controlla("commit");
    return db;
}

void Stacca(isc_db_handle *db)
{
    isc_detach_database(stato, db);
    Controlla("detach");
}
