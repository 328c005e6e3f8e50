PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "RifOfferteS" ("NumeroHotel" SHORT INTEGER, "Tipo" SHORT INTEGER, "CodiceDitta" LONG INTEGER, "SiglaListino" TEXT(6) COLLATE JETCI, "Sigla" TEXT(6) COLLATE JETCI, "Descrizione" TEXT(255) COLLATE JETCI);
INSERT INTO RifOfferteS VALUES(1,2,0,'BASSA','LUNGO','SOGGIORNO LUNGO');
ANALYZE sqlite_schema;
INSERT INTO sqlite_stat1 VALUES('RifOfferteS','RifOfferteS_Legame','1 1 1');
CREATE INDEX "RifOfferteS_Legame" ON "RifOfferteS" ("NumeroHotel", "Tipo");
COMMIT;
