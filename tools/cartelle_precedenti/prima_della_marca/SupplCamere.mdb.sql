PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "SupplCamere" ("NumeroHotel" SHORT INTEGER NOT NULL, "NumeroCamera" TEXT(255) COLLATE JETCI NOT NULL, "Codice" LONG INTEGER NOT NULL, "Descrizione" TEXT(255) COLLATE JETCI, PRIMARY KEY ("NumeroHotel", "NumeroCamera", "Codice"));
ANALYZE sqlite_schema;
CREATE INDEX "SupplCamere_Camera" ON "SupplCamere" ("NumeroHotel", "NumeroCamera");
COMMIT;
