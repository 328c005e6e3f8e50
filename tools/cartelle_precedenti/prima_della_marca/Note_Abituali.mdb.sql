PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Note_Abituali" ("NumeroHotel" SHORT INTEGER NOT NULL, "Tipo" SHORT INTEGER NOT NULL, "CodiceCliente" LONG INTEGER NOT NULL, "NumeroNota" LONG INTEGER NOT NULL, "Urgente" SHORT INTEGER, "Nota" TEXT(255) COLLATE JETCI, PRIMARY KEY ("NumeroHotel", "Tipo", "CodiceCliente", "NumeroNota"));
ANALYZE sqlite_schema;
CREATE INDEX "Note_Abituali_Numero" ON "Note_Abituali" ("NumeroHotel", "Tipo", "NumeroNota");
COMMIT;
