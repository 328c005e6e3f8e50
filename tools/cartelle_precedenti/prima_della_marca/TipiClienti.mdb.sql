PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "TipiClienti" ("NumeroHotel" SHORT INTEGER, "NSegmento" SHORT INTEGER, "Sigla" TEXT(6) COLLATE JETCI, "Descrizione" TEXT(50) COLLATE JETCI);
CREATE INDEX "TipiClienti_Segmento" ON "TipiClienti" ("NumeroHotel", "NSegmento");
COMMIT;
