PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Manifestazioni" ("NumeroHotel" SHORT INTEGER, "AMC" TEXT(8) COLLATE JETCI, "DescrEstesa" TEXT(255) COLLATE JETCI);
CREATE INDEX "Manifestazioni_Giorno" ON "Manifestazioni" ("NumeroHotel", "AMC");
COMMIT;
