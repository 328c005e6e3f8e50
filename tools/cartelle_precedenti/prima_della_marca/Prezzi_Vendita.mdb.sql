PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Prezzi_Vendita" ("NumeroHotel" SHORT INTEGER, "DataRiferimento" TEXT(8) COLLATE JETCI, "TipoCamera" TEXT(6) COLLATE JETCI, "NumeroCamera" TEXT(6) COLLATE JETCI, "Arrangiamento" TEXT(6) COLLATE JETCI, "NumeroPersone" LONG INTEGER, "NumeroNotti" LONG INTEGER, "Occupazione" DOUBLE REAL, "DopoOre" SHORT INTEGER, "PrezzoBase" CURRENCY INTEGER, "PrezzoMinimo" CURRENCY INTEGER);
CREATE INDEX "Prezzi_Vendita_Giorno" ON "Prezzi_Vendita" ("NumeroHotel", "DataRiferimento");
COMMIT;
