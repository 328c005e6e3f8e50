PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "AnagraficaHotels" ("Numero" SHORT INTEGER, "RagioneSociale" TEXT(255) COLLATE JETCI, "CodiceAssistenza" TEXT(255) COLLATE JETCI);
INSERT INTO AnagraficaHotels VALUES(1,'HOTEL MIRAMARE','PM');
INSERT INTO AnagraficaHotels VALUES(2,'HOTEL BELVEDERE','');
ANALYZE sqlite_schema;
INSERT INTO sqlite_stat1 VALUES('AnagraficaHotels','AnagraficaHotels_Numero','2 1');
CREATE INDEX "AnagraficaHotels_Numero" ON "AnagraficaHotels" ("Numero");
COMMIT;
