PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Cambio_Prenotazione" ("NumeroHotel" SHORT INTEGER NOT NULL, "CodiceCliente" LONG INTEGER, "NumeroPrenotazione" LONG INTEGER NOT NULL, "DataCambio" TEXT(8) COLLATE JETCI NOT NULL, "NumeroCameraP" TEXT(6) COLLATE JETCI NOT NULL, "NumeroCameraD" TEXT(6) COLLATE JETCI, PRIMARY KEY ("NumeroHotel", "NumeroPrenotazione", "NumeroCameraP", "DataCambio"));
INSERT INTO Cambio_Prenotazione VALUES(1,0,2,'20270129','214','105');
ANALYZE sqlite_schema;
CREATE INDEX "Cambio_Prenotazione_Numero" ON "Cambio_Prenotazione" ("NumeroPrenotazione");
COMMIT;
