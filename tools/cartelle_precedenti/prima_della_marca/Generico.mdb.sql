PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Camere_Inagibili" ("NumeroHotel" SHORT INTEGER, "NumeroCamera" TEXT(6) COLLATE JETCI, "DataInizio" TEXT(8) COLLATE JETCI, "DataFine" TEXT(8) COLLATE JETCI, "Note" TEXT(255) COLLATE JETCI);
INSERT INTO Camere_Inagibili VALUES(1,'101','20261217','20261223','RIFACIMENTO BAGNO');
CREATE INDEX "Camere_Inagibili_Camera" ON "Camere_Inagibili" ("NumeroHotel", "NumeroCamera", "DataInizio");
COMMIT;
