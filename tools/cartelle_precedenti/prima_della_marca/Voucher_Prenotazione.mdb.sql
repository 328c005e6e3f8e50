PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Voucher_Prenotazione" ("NumeroHotel" SHORT INTEGER NOT NULL, "NumeroPrenotazione" LONG INTEGER NOT NULL, "CodiceCliente" LONG INTEGER, "CodiceDitta" LONG INTEGER, "TipoDitta" TEXT(1) COLLATE JETCI, "NVoucher" TEXT(255) COLLATE JETCI, "Totale" CURRENCY INTEGER, "Pagato" CURRENCY INTEGER, "DaPagare" CURRENCY INTEGER, "TipoDocumento" TEXT(255) COLLATE JETCI, "NDocumento" LONG INTEGER, "Contatore" LONG INTEGER, "DataEmissione" TEXT(8) COLLATE JETCI, "DataPagamento" TEXT(8) COLLATE JETCI, PRIMARY KEY ("NumeroHotel", "NumeroPrenotazione"));
INSERT INTO Voucher_Prenotazione VALUES(1,2,0,0,' ','V-2027/001',8800000,500000,8300000,'RICEVUTA',1,1,'20261217','20261217');
ANALYZE sqlite_schema;
CREATE INDEX "Voucher_Prenotazione_Numero" ON "Voucher_Prenotazione" ("NumeroPrenotazione");
COMMIT;
