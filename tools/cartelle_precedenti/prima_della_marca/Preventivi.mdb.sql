PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "NomiPreventivi" ("NumeroHotel" SHORT INTEGER NOT NULL, "Progressivo" LONG INTEGER NOT NULL, "Descrizione" TEXT(30) COLLATE JETCI, "NumeroPrenotazione" LONG INTEGER, PRIMARY KEY ("NumeroHotel", "Progressivo"));
CREATE TABLE IF NOT EXISTS "Preventivi" ("NumeroHotel" SHORT INTEGER, "Progressivo" LONG INTEGER, "DataRiferimento" TEXT(8) COLLATE JETCI, "TipoCamera" TEXT(6) COLLATE JETCI, "NumeroCamera" TEXT(6) COLLATE JETCI, "NumeroPersone" TEXT(3) COLLATE JETCI, "Calendario" TEXT(255) COLLATE JETCI, "Tariffario" TEXT(255) COLLATE JETCI, "Arrangiamento" TEXT(6) COLLATE JETCI, "Descrizione" TEXT(19) COLLATE JETCI, "Quantità" TEXT(2) COLLATE JETCI, "Importo" TEXT(255) COLLATE JETCI, "OffertaS" TEXT(6) COLLATE JETCI);
ANALYZE sqlite_schema;
CREATE INDEX "NomiPreventivi_Prenotazione" ON "NomiPreventivi" ("NumeroPrenotazione");
CREATE INDEX "Preventivi_Preventivo" ON "Preventivi" ("NumeroHotel", "Progressivo");
COMMIT;
