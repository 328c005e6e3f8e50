PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "ListaClienti_Prenotazione" ("NumeroHotel" SHORT INTEGER NOT NULL, "NumeroPrenotazione" LONG INTEGER NOT NULL, "NumeroCliente" SHORT INTEGER NOT NULL, "NomeCliente" TEXT(255) COLLATE JETCI, "TipoCamera" TEXT(255) COLLATE JETCI, "NumeroCamera" TEXT(255) COLLATE JETCI, "InsiemeA" SHORT INTEGER, "Provincia" TEXT(255) COLLATE JETCI, "Stato" TEXT(255) COLLATE JETCI, "Residenza" TEXT(255) COLLATE JETCI, "Nazione" TEXT(255) COLLATE JETCI, "DataNascita" TEXT(255) COLLATE JETCI, "LuogoNascita" TEXT(255) COLLATE JETCI, "Sesso" TEXT(255) COLLATE JETCI, "TipoDocumento" TEXT(255) COLLATE JETCI, "NumeroDocumento" TEXT(255) COLLATE JETCI, "AutoritaRilascioDocumento" TEXT(255) COLLATE JETCI, "DataRilascioDocumento" TEXT(255) COLLATE JETCI, PRIMARY KEY ("NumeroHotel", "NumeroPrenotazione", "NumeroCliente"));
INSERT INTO ListaClienti_Prenotazione VALUES(1,2,1,'ROSSI MARIO','TPL','214',0,'RM','I','ROMA','ITALIA','19700101','ROMA','M','CI','AB123','COMUNE','20200101');
ANALYZE sqlite_schema;
INSERT INTO sqlite_stat1 VALUES('ListaClienti_Prenotazione','ListaClienti_Prenotazione_Numero','1 1');
INSERT INTO sqlite_stat1 VALUES('ListaClienti_Prenotazione','sqlite_autoindex_ListaClienti_Prenotazione_1','1 1 1 1');
CREATE INDEX "ListaClienti_Prenotazione_Numero" ON "ListaClienti_Prenotazione" ("NumeroPrenotazione");
COMMIT;
