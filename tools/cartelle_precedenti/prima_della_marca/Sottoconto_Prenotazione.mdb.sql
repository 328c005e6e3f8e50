PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Sottoconto_Prenotazione" ("Stato" TEXT(1) COLLATE JETCI, "NumeroHotel" SHORT INTEGER NOT NULL, "NumeroPrenotazione" LONG INTEGER NOT NULL, "NomeCliente" TEXT(50) COLLATE JETCI, "DataArrivo" TEXT(8) COLLATE JETCI NOT NULL, "DataPartenza" TEXT(8) COLLATE JETCI, "Arrangiamento" TEXT(6) COLLATE JETCI, "OraArrivo" TEXT(2) COLLATE JETCI, "NumeroPersone" TEXT(2) COLLATE JETCI, "NumeroCamera" TEXT(6) COLLATE JETCI NOT NULL, "Note" TEXT(100) COLLATE JETCI, PRIMARY KEY ("NumeroHotel", "NumeroPrenotazione", "NumeroCamera", "DataArrivo"));
INSERT INTO Sottoconto_Prenotazione VALUES(' ',1,2,'ROSSI MARIO','20270128','20270206','BB','14','2','214','SOTTOCONTO');
INSERT INTO Sottoconto_Prenotazione VALUES(' ',1,2,'ROSSI MARIO','20260129','20260207','BB','12','2','214','SOTTOCONTO 2025');
ANALYZE sqlite_schema;
CREATE INDEX "Sottoconto_Prenotazione_Numero" ON "Sottoconto_Prenotazione" ("NumeroPrenotazione");
COMMIT;
