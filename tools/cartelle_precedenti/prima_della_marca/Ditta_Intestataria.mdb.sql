PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Ditta_Intestataria" ("NumeroHotel" SHORT INTEGER, "CodiceCliente" LONG INTEGER, "RagioneSociale" TEXT(255) COLLATE JETCI);
CREATE INDEX "Ditta_Intestataria_Scheda" ON "Ditta_Intestataria" ("NumeroHotel", "CodiceCliente");
COMMIT;
