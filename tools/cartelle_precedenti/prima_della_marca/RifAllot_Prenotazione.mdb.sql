PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "RifAllot_Prenotazione" ("NumeroHotel" SHORT INTEGER NOT NULL, "NumeroPrenotazione" LONG INTEGER NOT NULL, "NumeroCamera" TEXT(6) COLLATE JETCI NOT NULL, "TipoCameraPre" TEXT(6) COLLATE JETCI NOT NULL, "TipoCameraAll" TEXT(6) COLLATE JETCI, PRIMARY KEY ("NumeroHotel", "NumeroPrenotazione", "NumeroCamera", "TipoCameraPre"));
ANALYZE sqlite_schema;
CREATE INDEX "RifAllot_Prenotazione_Numero" ON "RifAllot_Prenotazione" ("NumeroPrenotazione");
COMMIT;
