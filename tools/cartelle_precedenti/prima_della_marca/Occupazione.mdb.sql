PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Occupazione" ("NumeroHotel" SHORT INTEGER, "DataRiferimento" TEXT(8) COLLATE JETCI, "Occupazione" DOUBLE REAL);
CREATE INDEX "Occupazione_Giorno" ON "Occupazione" ("NumeroHotel", "DataRiferimento");
COMMIT;
