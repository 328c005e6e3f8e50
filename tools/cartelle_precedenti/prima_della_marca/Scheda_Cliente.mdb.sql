PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Scheda_Cliente" ("NumeroHotel" SHORT INTEGER NOT NULL, "NumeroProgressivo" LONG INTEGER NOT NULL, "NumeroComponente" LONG INTEGER, "NumeroPrenotazione" LONG INTEGER, "NumeroCamera" TEXT(6) COLLATE JETCI, "NomeCliente" TEXT(255) COLLATE JETCI, "DataArrivo" TEXT(8) COLLATE JETCI, "DataPartenza" TEXT(8) COLLATE JETCI, "Partito" TEXT(1) COLLATE JETCI, "Preferenze" TEXT(255) COLLATE JETCI, "CodiceAgenzia" LONG INTEGER, PRIMARY KEY ("NumeroHotel", "NumeroProgressivo"));
INSERT INTO Scheda_Cliente VALUES(1,1,1,41,'105','WEBER KLAUS','20261215','20261220','N',' ',0);
INSERT INTO Scheda_Cliente VALUES(1,2,2,41,'105','WEBER ANNA','20261215','20261220','N',' ',0);
CREATE INDEX "Scheda_Cliente_Camera" ON "Scheda_Cliente" ("NumeroHotel", "NumeroCamera", "DataArrivo");
CREATE INDEX "Scheda_Cliente_Partenza" ON "Scheda_Cliente" ("NumeroHotel", "DataPartenza");
COMMIT;
