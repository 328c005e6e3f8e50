PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "PPasti" ("NumeroHotel" SHORT INTEGER, "Tipo" TEXT(1) COLLATE JETCI, "NumeroPrenotazione" LONG INTEGER, "CodiceCliente" LONG INTEGER, "DataRif" TEXT(8) COLLATE JETCI, "Colazione" DOUBLE REAL, "Pranzo" DOUBLE REAL, "Cena" DOUBLE REAL, "PacketLunch" DOUBLE REAL, "Adulti" DOUBLE REAL, "Ragazzi" DOUBLE REAL, "Bambini" DOUBLE REAL, "Gratis" DOUBLE REAL);
INSERT INTO PPasti VALUES(1,'P',2,0,'20270128',2.0,0.0,2.0,0.0,2.0,0.0,0.0,0.0);
INSERT INTO PPasti VALUES(1,'P',2,0,'20270129',2.0,0.0,2.0,0.0,2.0,0.0,0.0,0.0);
ANALYZE sqlite_schema;
INSERT INTO sqlite_stat1 VALUES('PPasti','PPasti_Piano','2 2 2 2');
CREATE INDEX "PPasti_Piano" ON "PPasti" ("NumeroHotel", "Tipo", "NumeroPrenotazione");
COMMIT;
