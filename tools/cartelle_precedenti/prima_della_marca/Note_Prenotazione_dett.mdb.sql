PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Note_Prenotazione_dett" ("NumeroHotel" SHORT INTEGER, "NumeroPrenotazione" LONG INTEGER, "NumeroCamera" TEXT(6) COLLATE JETCI, "DataRif" TEXT(8) COLLATE JETCI, "Testo" TEXT(100) COLLATE JETCI);
INSERT INTO Note_Prenotazione_dett VALUES(1,2,'214','20270129','CULLA');
INSERT INTO Note_Prenotazione_dett VALUES(1,2,'214','20260130','LETTINO');
ANALYZE sqlite_schema;
CREATE INDEX "Note_Prenotazione_dett_Prenotazione" ON "Note_Prenotazione_dett" ("NumeroHotel", "NumeroPrenotazione", "DataRif", "NumeroCamera");
COMMIT;
