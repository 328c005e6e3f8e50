PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "FormePagamento" ("NumeroHotel" SHORT INTEGER, "Sigla" TEXT(6) COLLATE JETCI, "Descrizione" TEXT(255) COLLATE JETCI);
CREATE INDEX "FormePagamento_Sigla" ON "FormePagamento" ("NumeroHotel", "Sigla");
COMMIT;
