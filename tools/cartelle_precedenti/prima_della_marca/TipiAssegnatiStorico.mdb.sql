PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "TipiClienti" ("CodiceCliente" LONG INTEGER NOT NULL, "NumeroHotel" SHORT INTEGER NOT NULL, "NumeroPrenotazione" LONG INTEGER NOT NULL, "NSegmento" SHORT INTEGER NOT NULL, "Sigla" TEXT(6) COLLATE JETCI, PRIMARY KEY ("NumeroHotel", "NumeroPrenotazione", "CodiceCliente", "NSegmento"));
ANALYZE sqlite_schema;
CREATE INDEX "TipiClienti_Numero" ON "TipiClienti" ("NumeroPrenotazione");
COMMIT;
