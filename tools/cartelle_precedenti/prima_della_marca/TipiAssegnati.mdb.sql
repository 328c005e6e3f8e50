PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "TipiClienti" ("CodiceCliente" LONG INTEGER NOT NULL, "NumeroHotel" SHORT INTEGER NOT NULL, "NumeroPrenotazione" LONG INTEGER NOT NULL, "NSegmento" SHORT INTEGER NOT NULL, "Sigla" TEXT(6) COLLATE JETCI, PRIMARY KEY ("NumeroHotel", "NumeroPrenotazione", "CodiceCliente", "NSegmento"));
INSERT INTO TipiClienti VALUES(0,1,2,1,'LEI');
ANALYZE sqlite_schema;
INSERT INTO sqlite_stat1 VALUES('TipiClienti','TipiClienti_Numero','1 1');
INSERT INTO sqlite_stat1 VALUES('TipiClienti','sqlite_autoindex_TipiClienti_1','1 1 1 1 1');
CREATE INDEX "TipiClienti_Numero" ON "TipiClienti" ("NumeroPrenotazione");
COMMIT;
