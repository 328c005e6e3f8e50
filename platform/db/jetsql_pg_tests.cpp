// Jet texts as the server reads them: the translator's PostgreSQL text for
// representative texts, the errors it gives, and, with a test server
// (RIVIZIV_TEST_SERVER), the program's texts prepared on the server and a
// few run there against the same rows as on SQLite.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <regex>

#include "platform/db/db.h"
#include "platform/db/jetsql_pg.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_libreria.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// Not again: these reach the server in their first run already.
RIVIZIV_SERVER_TESTS("-JetSqlPg*");

namespace {

using db::FieldType;
using db::Value;
using db::detail::TraduciPg;
using db::detail::TraduzionePg;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Texts the program sends, as written in its sources.
const char* const kTesti[] = {
    "DELETE FROM ARGB_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "DELETE FROM ARGB_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = 0",
    "DELETE FROM Arrangiamenti WHERE CodiceVoce = 70000",
    "DELETE FROM Arrangiamento WHERE CodiceCliente = 7",
    "DELETE FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? AND NumeroCamera = ?",
    "DELETE FROM ArrangiamentoPersonale WHERE Preventivo = ? AND NumeroPrenotazione = 0 AND CodiceCliente = 0",
    "DELETE FROM ArrangiamentoPersonale WHERE Preventivo = 0 AND NumeroPrenotazione = 0 AND CodiceCliente = 0",
    "DELETE FROM Camere_Prenotazione",
    "DELETE FROM Camere_Prenotazione WHERE NumeroHotel = 1 AND NumeroPrenotazione >= 60",
    "DELETE FROM Camere_Prenotazione WHERE NumeroPrenotazione = 42",
    "DELETE FROM Camere_Prenotazione WHERE NumeroPrenotazione = 7",
    "DELETE FROM Camere_Riserva",
    "DELETE FROM Caparre_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND ImportoRicevuto = 0 "
      "AND DataScadenza NOT IN (SELECT DataScadenza FROM Caparre_Prenotazione WHERE NumeroHotel = ? AND "
      "NumeroPrenotazione = ? AND ImportoRicevuto <> 0)",
    "DELETE FROM DisponibilitàTipi",
    "DELETE FROM DisponibilitàTipi WHERE AMT = ?",
    "DELETE FROM DitteAbituali",
    "DELETE FROM ListaClienti_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND NumeroCamera = ?",
    "DELETE FROM Modifiche WHERE Id = ?",
    "DELETE FROM Monitor",
    "DELETE FROM Preventivi WHERE NumeroHotel = ? and Progressivo = ?",
    "DELETE FROM Scheda_Prenotazione WHERE NumeroHotel = 1 AND NumeroPrenotazione >= 60",
    "DELETE FROM Sottoconto_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND NumeroCamera = ?",
    "DELETE FROM Storico WHERE TipoOp = 'AB'",
    "SELECT * FROM AgenzieAbituali WHERE NumeroHotel = ? and Codice = ?",
    "SELECT * FROM AnagraficaHotels WHERE Numero = ?",
    "SELECT * FROM ArrPerTipoCamera WHERE NumeroHotel = ? AND TipoCamera = ?",
    "SELECT * FROM Arrangiamenti WHERE NumeroHotel = ? AND Sigla = ?",
    "SELECT * FROM Arrangiamenti WHERE NumeroHotel = ? and Sigla = ?",
    "SELECT * FROM Arrangiamento WHERE CodiceCliente = ?",
    "SELECT * FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? AND DataInizio <= ? AND DataFine > ? "
      "AND NumeroCamera = ?",
    "SELECT * FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? AND NumeroCamera = ?",
    "SELECT * FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? AND NumeroCamera = ? AND DataInizio "
      "<= ? AND DataFine > ?",
    "SELECT * FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? AND NumeroCamera = ? AND NumeroConto "
      "= 1",
    "SELECT * FROM ArrangiamentoPersonale WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "SELECT * FROM ArrangiamentoPersonale WHERE NumeroHotel = ? and Preventivo = 0 and NumeroPrenotazione = 0 and "
      "CodiceCliente = 0",
    "SELECT * FROM Calendari WHERE NumeroHotel = ? AND Sigla = ? AND Data = ?",
    "SELECT * FROM Cambio_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = ? ORDER BY DataCambio;",
    "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND NumeroPersone > 0",
    "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND NumeroPersone > 0 AND "
      "NumeroCamera = ?",
    "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione > ?",
    "SELECT * FROM Camere_Prenotazione WHERE NumeroPrenotazione = ?",
    "SELECT * FROM Camere_Prenotazione WHERE NumeroPrenotazione = ? ORDER BY DataArrivo,NumeroCamera",
    "SELECT * FROM Camere_Riserva WHERE DataInizio <= ? AND DataFine >= ?",
    "SELECT * FROM ClientiAbituali WHERE Codice = ?",
    "SELECT * FROM ClientiAbituali WHERE CognomeNome = ? and DataNascita = ? ORDER BY CognomeNome",
    "SELECT * FROM ClientiAbituali WHERE CognomeNome >= ? and CognomeNome <= ? ORDER BY CognomeNome",
    "SELECT * FROM ClientiAbituali WHERE NumeroHotel = ? ORDER BY Codice",
    "SELECT * FROM ClientiAbituali WHERE NumeroHotel = ? and Codice = ?",
    "SELECT * FROM ClientiAbituali WHERE NumeroHotel = ? and Codice = ? and Instr(CognomeNome, ?) > 0 ORDER BY "
      "CognomeNome",
    "SELECT * FROM CodiciVari WHERE NumeroHotel = ? and Tipo = ? and Descrizione >= ? and Descrizione <= ? ORDER "
      "BY Descrizione",
    "SELECT * FROM CodiciVari WHERE Tipo = ?",
    "SELECT * FROM CodiciVari WHERE Tipo = ? ORDER BY Descrizione",
    "SELECT * FROM Contatori WHERE NumeroHotel = ?",
    "SELECT * FROM DatiFattura WHERE NumeroHotel = ? and CodiceDitta = ? and NomeDitta = ?",
    "SELECT * FROM DisponibilitàTipi WHERE NumeroHotel = ?",
    "SELECT * FROM DisponibilitàTipi WHERE NumeroHotel = ? AND AMT = ?",
    "SELECT * FROM DisponibilitàTipi WHERE NumeroHotel = ? AND AMT >= ? AND AMT < ?",
    "SELECT * FROM DitteAbituali ORDER BY RagioneSociale",
    "SELECT * FROM DitteAbituali WHERE NumeroHotel = ? and Codice = ? ORDER BY RagioneSociale",
    "SELECT * FROM DitteAbituali WHERE NumeroHotel = ? and PartitaIva = ?",
    "SELECT * FROM DitteAbituali WHERE NumeroHotel > ? ORDER BY RagioneSociale",
    "SELECT * FROM DitteAbituali WHERE RagioneSociale >= ? and RagioneSociale <= ? ORDER BY RagioneSociale;",
    "SELECT * FROM Modifiche WHERE Id = ?",
    "SELECT * FROM ModoPagamento ORDER BY Sigla",
    "SELECT * FROM Monitor WHERE NumeroHotel = ?",
    "SELECT * FROM Monitor WHERE NumeroHotel = ? AND AMC = ?",
    "SELECT * FROM Monitor WHERE NumeroHotel = ? AND AMC >= ? AND AMC < ?",
    "SELECT * FROM NomiArrangiamenti WHERE NumeroHotel = ? AND Sigla = ?",
    "SELECT * FROM NomiPreventivi ORDER BY NumeroHotel, Progressivo",
    "SELECT * FROM Note_Abituali WHERE NumeroHotel = 1 AND Tipo = ? AND CodiceCliente = ? ORDER BY NumeroNota",
    "SELECT * FROM Note_Abituali WHERE NumeroHotel = ? and Tipo = ? and CodiceCliente = ?",
    "SELECT * FROM Note_Abituali WHERE NumeroHotel = ? and Tipo = ? and CodiceCliente > ?",
    "SELECT * FROM Note_Prenotazione WHERE NumeroPrenotazione = ?",
    "SELECT * FROM NumeriCamere WHERE NumeroHotel = ? AND NumeroCamera = ?",
    "SELECT * FROM OfferteSpeciali WHERE NumeroHotel = ? AND DataInizioA <= ? AND DataFineA >= ?",
    "SELECT * FROM OfferteSpeciali WHERE NumeroHotel = ? AND Sigla = ? AND DataInizio <= ? AND DataFine >= ?",
    "SELECT * FROM OfferteSpeciali WHERE NumeroHotel = ? AND Standard = 1 AND DataInizio <= ? AND DataFine >= ?",
    "SELECT * FROM PrepaCam WHERE NumeroHotel = ? ORDER BY Descrizione",
    "SELECT * FROM PrepaCam WHERE NumeroHotel = ? Order by Descrizione;",
    "SELECT * FROM Registro_Acconti WHERE Codice = ?",
    "SELECT * FROM RifAllot_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "SELECT * FROM RifAllot_Prenotazione WHERE NumeroPrenotazione = ?",
    "SELECT * FROM RifOfferteS WHERE NumeroHotel = ? AND Tipo = 2 AND SiglaListino = ?",
    "SELECT * FROM Riserva ORDER BY TipoCamere, DataAllotments;",
    "SELECT * FROM Riserva WHERE NumeroHotel = ? AND DataAllotments >= ? AND DataAllotments <= ?",
    "SELECT * FROM Riserva WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND DataAllotments >= ? AND "
      "DataAllotments < ?",
    "SELECT * FROM Riserva WHERE NumeroHotel = ? AND TipoDitta = ? AND CodiceDitta = ? AND TipoCamere = ? AND "
      "DataAllotments >= ? ORDER BY TipoDitta, CodiceDitta, DataAllotments",
    "SELECT * FROM ScadCaparre ORDER BY Sigla",
    "SELECT * FROM ScadCaparre WHERE NumeroHotel = ? ORDER BY Sigla",
    "SELECT * FROM ScadCaparre WHERE Sigla = ?",
    "SELECT * FROM Scheda_Cliente WHERE NomeCliente = ? and (Partito <> 'S' or Partito Is Null) ORDER BY "
      "NomeCliente",
    "SELECT * FROM Scheda_Prenotazione WHERE CodiceCliente > ?",
    "SELECT * FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "SELECT * FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?",
    "SELECT * FROM ScoRepAbi WHERE CodiceCliente > ?",
    "SELECT * FROM Stampanti WHERE Numero > ?",
    "SELECT * FROM Stampanti WHERE NumeroHotel = ?",
    "SELECT * FROM Storico WHERE DataOp = ?",
    "SELECT * FROM SupplCamere WHERE NumeroHotel = ? AND NumeroCamera = ?",
    "SELECT * FROM Tariffari WHERE NumeroHotel = ? AND Sigla = ? AND CodiceVoce = ?",
    "SELECT * FROM TipiCamere WHERE NumeroHotel = ?",
    "SELECT * FROM TipiClienti WHERE NumeroPrenotazione = ? and CodiceCliente > ?",
    "SELECT * FROM VociFattura ORDER BY Codice",
    "SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Codice = ?",
    "SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Reparto = 'ARR'",
    "SELECT AMC, Uso, Codice, Cliente, Red, Green, Blue FROM Monitor WHERE NumeroHotel = ? AND AMC >= ? AND AMC < "
      "? ORDER BY AMC",
    "SELECT CodScaCap, DataRegistrazione FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "SELECT Codice FROM ClientiAbituali WHERE NumeroHotel = ? and Codice = ?",
    "SELECT CodiceAllotment FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "SELECT DataArrivo FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "SELECT DataArrivo, DataPartenza FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "SELECT Id FROM Modifiche",
    "SELECT Id FROM Modifiche ORDER BY Id DESC",
    "SELECT ImportoRicevuto FROM Caparre_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND "
      "CodiceCliente = 0 AND ImportoRicevuto > 0",
    "SELECT NomeCliente FROM ListaClienti_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND "
      "NumeroCamera = ?",
    "SELECT Notes FROM Note_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "SELECT Numero, RagioneSociale FROM AnagraficaHotels WHERE Numero > 0 ORDER BY Numero",
    "SELECT NumeroCamera FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? ORDER BY "
      "NumeroCamera",
    "SELECT NumeroCamera, PostiLetto FROM NumeriCamere WHERE NumeroHotel = ? AND TipoCamera = ? AND Agibile <> ? "
      "ORDER BY NumeroCamera",
    "SELECT NumeroCamera, TipoCameraPre, TipoCameraAll FROM RifAllot_Prenotazione WHERE NumeroHotel = ? AND "
      "NumeroPrenotazione = ?",
    "SELECT NumeroHotel FROM Caparre_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND "
      "DataScadenza = ?",
    "SELECT NumeroHotel, NumeroPrenotazione FROM Scheda_Prenotazione WHERE CodiceCliente = ? AND NumeroHotel > 0 "
      "AND NumeroHotel < ?",
    "SELECT NumeroHotel, NumeroPrenotazione, NomeCliente, TipoPrenotazione FROM Scheda_Prenotazione",
    "SELECT NumeroHotel, NumeroPrenotazione, NumeroCamera, DataArrivo, DataPartenza, TipoPrenotazione FROM "
      "Camere_Prenotazione",
    "SELECT NumeroHotel, PrenotazioniHotel FROM Contatori",
    "SELECT NumeroPrenotazione FROM Camere_Prenotazione WHERE NumeroHotel = ? AND DataArrivo <= ? AND "
      "DataPartenza > ?",
    "SELECT NumeroPrenotazione FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?",
    "SELECT PrenotazioniHotel FROM Contatori WHERE NumeroHotel = ?",
    "SELECT Quantita FROM TipiCamere WHERE NumeroHotel = ? AND Trim(Sigla) = ?",
    "SELECT Rosso, Verde, Blu FROM Colori WHERE NumeroHotel = ? AND Tipo = ? AND Utente = ? AND Codice = ?",
    "SELECT Sigla FROM CodiciVari WHERE NumeroHotel = ? AND Tipo = 4 ORDER BY Sigla",
    "SELECT Sigla FROM CodiciVari WHERE Tipo = 4 ORDER BY Sigla",
    "SELECT TipoCamera FROM NumeriCamere WHERE NumeroHotel = ? AND NumeroCamera = ?",
    "SELECT TipoCameraAll FROM RifAllot_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND "
      "NumeroCamera = ? AND TipoCameraPre = ?",
    "SELECT TipoPrenotazione FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "Select * From Arrangiamenti Where NumeroHotel = ? and Sigla = ?",
    "Select * From Arrangiamento Order by DataInizio,VoceAddebito;",
    "Select * From Arrangiamento Where NumeroHotel = ? and CodiceCliente = ? Order by DataInizio,VoceAddebito;",
    "Select * From Arrangiamento Where NumeroHotel = ? and CodiceCliente = ? and left(NumeroCamera,1)='*'",
    "Select * From ArrangiamentoPersonale Where NumeroHotel = ? and NumeroPrenotazione = ?",
    "Select * From Calendari Where NumeroHotel = ? and Sigla = ? and Data = ?",
    "Select * From Calendari Where Sigla = ?",
    "Select * From Camere_Inagibili Where NumeroHotel = ? and DataInizio <= ? and DataFine >= ?",
    "Select * From Camere_Prenotazione Where NumeroHotel = ? and DataArrivo <= ? and DataPartenza > ? and "
      "NumeroPrenotazione > 0",
    "Select * From Camere_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione = ?",
    "Select * From Camere_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione = ? Order by NumeroCamera;",
    "Select * From Camere_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ? and "
      "DataArrivo < ? and DataPartenza > ?",
    "Select * From Camere_Prenotazione Where NumeroPrenotazione = ?",
    "Select * From Camere_Riserva Where CodiceAllotments = ? and NumeroCamera = ? and DataInizio < ? and DataFine "
      ">= ?",
    "Select * From CodiciVari Where (Tipo = 0 or Tipo = 3)",
    "Select * From CodiciVari Where (Tipo = 0 or Tipo = 3) and Descrizione >= ? and Descrizione <= ? Order by "
      "Descrizione;",
    "Select * From CodiciVari Where Tipo = 5",
    "Select * From CodiciVari Where Tipo = 5 and Descrizione >= ? and Descrizione <= ? Order by Descrizione;",
    "Select * From ListaClienti_Prenotazione Order by NumeroPrenotazione,NumeroCliente;",
    "Select * From ListaClienti_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione = ? Order by "
      "NumeroCamera;",
    "Select * From NomiArrangiamenti Where NumeroHotel = ? and Sigla = ?",
    "Select * From NomiArrangiamenti Where Sigla In (Select Sigla From Arrangiamenti Where CodiceVoce In (Select "
      "CodiceVoce From Tariffari in 'Tariffari.mdb' Where Sigla = ?)) Order by Sigla;",
    "Select * From Note_Prenotazione_dett Where NumeroHotel = ? and NumeroPrenotazione = ?",
    "Select * From Note_Prenotazione_dett Where NumeroHotel = ? and NumeroPrenotazione = ? Order by "
      "DataRif,NumeroCamera",
    "Select * From NumeriCamere Order by NumeroCamera;",
    "Select * From NumeriCamere Where TipoCamera in (Select Sigla From TipiCamere In 'TipiCamere.mdb' Where "
      "Tipologia = 'C') Order by NumeroCamera;",
    "Select * From OfferteSpeciali Where NumeroHotel = ? and DataInizioA <= ? and DataFineA >= ?",
    "Select * From Reparti Order by Sigla;",
    "Select * From Riserva Where NumeroHotel = ? and DataAllotments = ?",
    "Select * From Scheda_Cliente Where NumeroHotel = ? and DataArrivo <= ? and DataPartenza > ?",
    "Select * From Scheda_Prenotazione Where TipoPrenotazione = 'C' or TipoPrenotazione = 'D' or TipoPrenotazione "
      "= 'O'",
    "Select * From Scheda_Prenotazione Where TipoPrenotazione = 'D'",
    "Select * From SupplCamere Where NumeroHotel = ? and NumeroCamera = ?",
    "Select * From TipiClienti Where NumeroHotel = ? and NumeroPrenotazione = 999999 and CodiceCliente = ? and "
      "NSegmento = ?",
    "Select * From VociFattura Order by Codice;",
    "Select CodiceCliente, NumeroCamera, Arrangiamento, ImportoTotale From Arrangiamento Where NumeroHotel = ? "
      "and CodiceCliente In (Select NumeroPrenotazione From Camere_Prenotazione In 'Camere_Prenotazione.mdb' Where "
      "NumeroHotel = ? and DataArrivo <= ? and DataPartenza > ?) and DataInizio <= ? and DataFine > ?",
    "Select CodiceCliente, NumeroCamera, Arrangiamento, ImportoTotale From Arrangiamento Where NumeroHotel = ? "
      "and CodiceCliente In (Select NumeroProgressivo From Scheda_Cliente In 'Scheda_Cliente.mdb' Where NumeroHotel "
      "= ? and DataArrivo <= ? and DataPartenza > ?) and DataInizio <= ? and DataFine > ?",
    "Select CodiceCliente, RagioneSociale From Ditta_Intestataria Where NumeroHotel = ? and CodiceCliente In "
      "(Select NumeroProgressivo From Scheda_Cliente In 'Scheda_Cliente.mdb' Where NumeroHotel = ? and DataArrivo "
      "<= ? and DataPartenza > ?)",
    "Select Count(*) As N From Arrangiamento Where NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and "
      "DataInizio = ? and VoceAddebito = ?",
    "Select NumeroCamera, TipoCamera From Camere_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione = ?",
    "Select NumeroCamera, TipoCamera From NumeriCamere Where NumeroHotel = ?",
    "Select NumeroHotel From Scheda_Cliente Where DataArrivo <= ? and DataPartenza > ? and NumeroCamera = ?",
    "Select NumeroHotel, VoceAddebito, Descrizione, Quantità, ImportoUnitario, ImportoTotale, NumeroConto, "
      "DataInizio, DataFine, Calendario, Tariffario, Arrangiamento From Arrangiamento Where NumeroHotel = ? and "
      "CodiceCliente = ? and NumeroCamera = ? Order by DataInizio,VoceAddebito;",
    "Select NumeroPrenotazione, NomeCliente, Ditta, Agenzia, TipoPrenotazione, DataScadenza From "
      "Scheda_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione In (Select NumeroPrenotazione From "
      "Camere_Prenotazione In 'Camere_Prenotazione.mdb' Where NumeroHotel = ? and DataArrivo <= ? and DataPartenza "
      "> ?)",
    "Select Sigla, Tipo From NomiArrangiamenti Where NumeroHotel = ?",
    "UPDATE AgenzieAbituali SET DataContratto = ?, Commissione = ?, Email = ? WHERE Codice = ?",
    "UPDATE Arrangiamenti SET Importo = 9 WHERE CodiceVoce = 3",
    "UPDATE Arrangiamento SET CodiceCliente = ? WHERE NumeroHotel = ? AND CodiceCliente = ? AND "
      "Left(NumeroCamera,1) = ?",
    "UPDATE Arrangiamento SET ImportoUnitario = 18 WHERE VoceAddebito = 10",
    "UPDATE Arrangiamento SET NumeroHotel = ?, CodiceCliente = ?, Calendario = ?, Tariffario = ? WHERE "
      "NumeroHotel = ? AND CodiceCliente = ?",
    "UPDATE Arrangiamento SET Quantità = 3, ImportoUnitario = 12, ImportoTotale = 36, NumeroConto = 2, OffertaS = "
      "'OLD', Pacchetto = 5 WHERE NumeroCamera = '*101'",
    "UPDATE ArrangiamentoPersonale SET NumeroPrenotazione = ? WHERE NumeroHotel = ? AND Preventivo = ? AND "
      "NumeroPrenotazione = ? AND CodiceCliente = 0",
    "UPDATE Calendari SET SiglaTariffario = Null",
    "UPDATE Camere_Prenotazione SET Note = 'VISTA MARE' WHERE NumeroCamera = ? AND DataArrivo = ?",
    "UPDATE Contatori SET Agenzie = ? WHERE NumeroHotel = ? AND (Agenzie < ? OR Agenzie IS NULL)",
    "UPDATE Contatori SET PrenotazioniHotel = 10",
    "UPDATE Contatori SET PrenotazioniHotel = 9",
    "UPDATE Contatori SET PrenotazioniHotel = ? WHERE NumeroHotel = ? AND (PrenotazioniHotel < ? OR "
      "PrenotazioniHotel Is Null)",
    "UPDATE Contatori SET PrenotazioniHotel = ? WHERE NumeroHotel = ? AND PrenotazioniHotel = ?",
    "UPDATE ListaClienti_Prenotazione SET TipoCamera = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND "
      "NumeroCamera = ?",
    "UPDATE NomiPreventivi SET NumeroPrenotazione = ? WHERE NumeroHotel = ? AND Progressivo = ?",
    "UPDATE Note_Abituali SET Tipo = ?",
    "UPDATE Note_Prenotazione SET NumeroPrenotazione = 9 WHERE NumeroPrenotazione = -3",
    "UPDATE PPasti SET NumeroPrenotazione = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "UPDATE Riserva SET CamereNonUtilizzate = TotaleCamere, CamereUtilizzate = 0",
    "UPDATE Riserva SET CamereUtilizzate = ?, CamereNonUtilizzate = ? WHERE DataAllotments = ?",
    "UPDATE Riserva SET Scaduto = ' ' WHERE Scaduto = '*'",
    "UPDATE Scheda_Prenotazione SET NomeCliente = ? WHERE NumeroPrenotazione = 7",
    "UPDATE Tariffari SET Importo = Null",
    "UPDATE TipiClienti SET CodiceCliente = ? WHERE NumeroHotel = ? and NumeroPrenotazione = ? and CodiceCliente "
      "= ?",
    "UPDATE VociFattura SET Descrizione = 'Culla nuova', Pacchetto = 0",
    "UPDATE VociFattura SET Descrizione = 'SUPPL. MARE' WHERE Codice = 30",
    "select * from NomiPreventivi where NumeroPrenotazione = ?",
};

// Criteria the program gives Find and the recordsets it opens.
const char* const kCriteri[] = {
    "AMT = ?",
    "Calendario = ? and Tariffario = ? and Arrangiamento = ? and VoceAddebito = ?",
    "Codice = 1",
    "Codice > ?",
    "CognomeNome = ? and DataNascita = ?",
    "Descrizione = ?",
    "Numero = 1",
    "Numero = ?",
    "Numero > 0",
    "NumeroCamera = ?",
    "NumeroCamera = ? and TipoCameraPre = ?",
    "NumeroHotel = 1",
    "NumeroHotel = 1 and Codice = ?",
    "NumeroHotel = 1 and Sigla > ''",
    "NumeroHotel = 1 and Tipo = 1 and CodiceCliente = ? and NumeroNota = ?",
    "NumeroHotel = 2",
    "NumeroHotel = ?",
    "NumeroHotel = ? AND NumeroPrenotazione = ?",
    "NumeroHotel = ? and AMT = ?",
    "NumeroHotel = ? and Codice = ?",
    "NumeroHotel = ? and CodiceCliente = ? and VoceAddebito = ? and DataInizio = ? and NumeroCamera = ?",
    "NumeroHotel = ? and DataRiferimento = ?",
    "NumeroHotel = ? and Ditta = ? and Agenzia = ? and NVoucher = ?",
    "NumeroHotel = ? and NSegmento = ?",
    "NumeroHotel = ? and NumeroCamera = ?",
    "NumeroHotel = ? and NumeroPrenotazione = ?",
    "NumeroHotel = ? and NumeroPrenotazione = ? and CodiceCliente = 0 and NSegmento = ?",
    "NumeroHotel = ? and NumeroPrenotazione = ? and Directory = ? and Files = ?",
    "NumeroHotel = ? and NumeroPrenotazione = ? and Drive = ? and Directory = ? and Files = ?",
    "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = '' and Trim(Left(TipoCamera, 5)) = ?",
    "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
    "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ? and TipoCameraPre = ?",
    "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCameraP = ? and DataCambio = ?",
    "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCliente = ?",
    "NumeroHotel = ? and NumeroPrenotazione = ? and TipoCamera = ? and QuantitàCamere = ? and NumeroCamera = ? "
      "and DataArrivo = ?",
    "NumeroHotel = ? and NumeroPrenotazione = ? and TipoCameraPre = ?",
    "NumeroHotel = ? and Preventivo = ?",
    "NumeroHotel = ? AND Preventivo = ? AND NumeroPrenotazione = 0 AND CodiceCliente = 0",
    "NumeroHotel = ? and Preventivo = ? and CodiceVoce = ?",
    "NumeroHotel = ? and Progressivo = ?",
    "NumeroHotel = ? and Progressivo = ? and NumeroCamera = ? and TipoCamera = ?",
    "NumeroHotel = ? and Progressivo = ? and TipoCamera = ?",
    "NumeroHotel = ? and RagioneSociale = ? and Provincia = ?",
    "NumeroHotel = ? and Sigla = ?",
    "NumeroHotel = ? and Sigla = ? and CodiceVoce = ?",
    "NumeroHotel = ? and Sigla = ? and Data = ?",
    "NumeroHotel = ? and Tipo = 1 and CodiceDitta = ?",
    "NumeroHotel = ? and Tipo = 2 and SiglaListino = ?",
    "NumeroHotel = ? and Tipo = 7 and Sigla = ?",
    "NumeroHotel = ? and Tipo = ? and Sigla = ?",
    "NumeroHotel = ? and TipoCamera = ?",
    "NumeroNota = ?",
    "NumeroPrenotazione = ?",
    "NumeroPrenotazione = ? and DataScadenza = ? and Importo = ?",
    "NumeroPrenotazione = ? and DataScadenza = ? and Val(Importo) = ?",
    "NumeroPrenotazione = ? and NumeroCamera = ?",
    "NumeroPrenotazione = ? and NumeroHotel = ?",
    "NumeroPrenotazione = ? and NumeroHotel > 0 and NumeroHotel < ?",
    "Sigla = ?",
    "Tipo = ? and Sigla = ?",
    "Tipo >= ? and Tipo <= ? and Descrizione >= ? and Descrizione <= ?",
    "TipoCamera > ''",
};

// The catalog as the server backend would give it: every table of the files
// added, schemas named prefix + the file folded to lower case.
class Catalogo : public db::detail::ContestoPg {
public:
    // The default prefix is what the expected texts are written with: ProvaNomi.mdb lives in the
    // schema "t_provanomi.mdb".
    explicit Catalogo(std::string prefix = "t_") : prefix_(std::move(prefix)) {}
    // To be called before the tables are added. Add and AddDeclared store the schema name in each
    // table as they run, so a later change would reach Schema and SchemaOf but not the tables
    // already there.
    void Prefix(std::string prefix) { prefix_ = std::move(prefix); }

    // Adds one table with its fields in the given order and none marked as key; Key marks them
    // afterwards. Adding several tables with the same file name puts them in one schema.
    void Add(std::string file, std::string table, std::vector<std::pair<std::string, FieldType>> fields) {
        auto info = std::make_unique<db::detail::TableInfo>();
        info->name = table;
        info->schema = SchemaOf(file);
        for (auto& [name, type] : fields) info->columns.push_back({name, type});
        tables_.push_back({std::move(file), std::move(info)});
    }
    // The tables of a file as declared, their keys marked.
    void AddDeclared(const std::string& file) {
        // Takes the declarations linked into the test program, so the translator is tried against
        // the field names and types the program really uses, not a copy kept by hand.
        for (const db::Table* t : db::DeclaredTables(file)) {
            auto info = std::make_unique<db::detail::TableInfo>();
            info->name = t->name;
            info->schema = SchemaOf(file);
            for (const db::FieldDecl& f : t->fields) {
                // Key names are matched to fields without regard to letter case, as names are
                // everywhere else in this catalog. A table whose key has several fields gets the
                // mark on each of them.
                const bool key = std::any_of(t->key.fields.begin(), t->key.fields.end(),
                                             [&](const std::string& k) { return text::EqualsNoCase(k, f.name); });
                info->columns.push_back({f.name, f.type, key, key});
            }
            tables_.push_back({file, std::move(info)});
        }
    }
    // Every file the program declares (linked in with its subsystems'
    // declarations); the test declarations of this program name their files
    // "Prova...".
    void AddProgram() {
        for (const std::string& file : db::DeclaredFiles())
            if (file.rfind("Prova", 0) != 0) {
                // The position before the call marks where this file's tables begin, so only those
                // just added are recorded in program_. Tables added earlier by the fixture stay
                // out of it, and TableOf never tries them.
                const size_t from = tables_.size();
                AddDeclared(file);
                for (size_t i = from; i < tables_.size(); ++i) program_.emplace_back(file, tables_[i].info->name);
            }
    }
    // The program's tables: file and table.
    const std::vector<std::pair<std::string, std::string>>& Program() const { return program_; }
    // Marks a field of the key.
    void Key(std::string_view table, std::string_view field) {
        // Marks the field in each table of that name, whatever its file. The field must exist in
        // them, since the result of Find is used directly as an index.
        for (auto& t : tables_)
            if (text::EqualsNoCase(t.info->name, table)) t.info->columns[static_cast<size_t>(t.info->Find(field))].pk = true;
    }
    // The file a text without IN belongs to.
    void Own(std::string file) { own_ = std::move(file); }
    // The files holding a table of that name (the program has a few names
    // in more than one file: Storico, TipiClienti).
    std::vector<std::string> FilesOf(std::string_view table) const {
        // The files come in the order their tables were added, and the fixture's Pg tries them in
        // that order.
        std::vector<std::string> out;
        for (const auto& t : tables_)
            if (text::EqualsNoCase(t.info->name, table)) out.push_back(t.file);
        return out;
    }
    // Each file once, in the order first met, although a file with several tables has several
    // entries. The server fixture creates one schema for each name returned, and a repeated one
    // would make CREATE SCHEMA fail.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& t : tables_)
            if (std::find(out.begin(), out.end(), t.file) == out.end()) out.push_back(t.file);
        return out;
    }
    // The pointers stay owned by the catalog and are good as long as it lives.
    const std::vector<const db::detail::TableInfo*> TablesOf(std::string_view file) const {
        std::vector<const db::detail::TableInfo*> out;
        for (const auto& t : tables_)
            if (text::EqualsNoCase(t.file, file)) out.push_back(t.info.get());
        return out;
    }
    // Looks by table name alone and gives the first match in any file. Tests compare this address
    // with the table pointer in a translation, so both must come from the same catalog object.
    const db::detail::TableInfo* Find(std::string_view table) const {
        for (const auto& t : tables_)
            if (text::EqualsNoCase(t.info->name, table)) return t.info.get();
        return nullptr;
    }
    // The one place where a schema name is formed, used both when a table is added and when the
    // server fixture creates the schema. The file name is folded first, so differently cased
    // spellings of a file lead to the same schema.
    std::string SchemaOf(std::string_view file) const { return text::ToUtf8(prefix_ + db::detail::Fold(file)); }

    std::string Schema(std::string_view file) override {
        const std::string f = file.empty() ? own_ : std::string(file);
        const std::vector<std::string> files = Files();
        // A file is known here only if it holds at least one table. An unknown one is error 3024,
        // which the test with IN 'Manca.mdb' expects.
        if (std::none_of(files.begin(), files.end(), [&](const std::string& x) { return text::EqualsNoCase(x, f); }))
            throw db::Error(3024, "File " + f + " non trovato.");
        return SchemaOf(f);
    }
    // A missing table gives a null pointer and no error, in contrast with Schema, which throws for
    // a missing file. The file and the table must both match, so a table is not found through
    // another file's name.
    const db::detail::TableInfo* Tabella(std::string_view file, std::string_view table) override {
        const std::string f = file.empty() ? own_ : std::string(file);
        for (const auto& t : tables_)
            if (text::EqualsNoCase(t.file, f) && text::EqualsNoCase(t.info->name, table)) return t.info.get();
        return nullptr;
    }
    std::string NomeFile(std::string_view file) override { return file.empty() ? own_ : std::string(file); }

private:
    struct Entry {
        std::string file;
        std::unique_ptr<db::detail::TableInfo> info;
    };
    std::string prefix_;
    std::string own_ = "ProvaNomi.mdb";
    // The tables are held by pointer so that their addresses do not change when the vector grows:
    // translations and tests keep plain pointers to them.
    std::vector<Entry> tables_;
    std::vector<std::pair<std::string, std::string>> program_;
};

// The first table a text names, "" when none.
std::string TableOfText(std::string_view jet) {
    // Takes the word after the first FROM or UPDATE, in any letter case, without an opening
    // bracket. A select from a subquery yields "(SELECT", which no table is called, and Pg then
    // falls back on ProvaNomi.mdb. The expression is static so that it is compiled once for the
    // hundreds of texts.
    static const std::regex table(R"((?:FROM|UPDATE)\s+\[?([^\s\]]+))", std::regex::icase);
    std::cmatch m;
    // The match keeps pointers into the characters searched, so they must outlive it; the copy
    // also supplies the closing zero that a string view need not have.
    const std::string s(jet);
    return std::regex_search(s.c_str(), m, table) ? m[1].str() : std::string();
}

// ---------------------------------------------------------------- translation

const std::vector<std::pair<std::string, FieldType>> kCampiTipi = {
    {"NumeroHotel", db::Integer}, {"Sigla", db::Text(6)}, {"Tipologia", db::Text(1)}, {"Prezzo", db::Double}};

class JetSqlPg : public testing::Test {
protected:
    // ProvaNomi comes first and from its declaration, the two small tables are added by hand in
    // the same file, and the program's own tables come last. AddProgram leaves out files whose
    // names begin with Prova, so nothing is entered twice.
    void SetUp() override {
        cat.AddDeclared("ProvaNomi.mdb");  // the SQLite tests' table (sql_tests.cpp)
        cat.Add("ProvaNomi.mdb", "ProvaTipi", kCampiTipi);
        cat.Add("ProvaNomi.mdb", "ProvaContatore", {{"Id", db::Counter}, {"Nome", db::Text(10)}});
        // With Id marked as the only key field and of type Counter, the translator uses "Id" as
        // the row identity; the other two hand-written or declared test tables are ordered by
        // "_rowid".
        cat.Key("ProvaContatore", "Id");
        cat.AddProgram();
    }
    // A text of its table's file (of the first file holding a table of that
    // name where the text translates); a criterion of ProvaNomi.
    TraduzionePg Pg(std::string_view jet, bool criterion = false, int first = 0) {
        std::vector<const db::detail::TableInfo*> context;
        // A criterion has no FROM, so the table its names belong to is given as context. A whole
        // text names its own tables and gets an empty context.
        if (criterion) context.push_back(cat.Find("ProvaNomi"));
        std::vector<std::string> files = criterion ? std::vector<std::string>{} : cat.FilesOf(TableOfText(jet));
        // A criterion, and a text whose table is in no file, are read as belonging to
        // ProvaNomi.mdb. That is how a missing table reaches the translator and gives its error
        // instead of failing here.
        if (files.empty()) files.push_back("ProvaNomi.mdb");
        // Tries all files but the last and swallows their errors, since the right file may be a
        // later one. With files A and B the loop tries only A. With a single file it does not run
        // at all.
        for (size_t i = 1; i < files.size(); ++i) {
            cat.Own(files[i - 1]);
            try {
                return TraduciPg(cat, jet, first, context, criterion);
            } catch (const db::Error&) {
            }
        }
        // The last candidate is tried outside the try block, so its error reaches the test. The
        // error tests depend on this: a faulty text must end here and throw.
        cat.Own(files.back());
        return TraduciPg(cat, jet, first, context, criterion);
    }
    // A table of the program whose fields the criterion names, and its file
    // (empty when none).
    std::pair<std::string, std::string> TableOf(std::string_view criterion) {
        // Finds the table by trial: the first one whose fields satisfy the criterion wins, and an
        // error only means going on to the next. The own file is left at the one last tried, which
        // is why callers that go on to translate set it again.
        for (const auto& [file, table] : cat.Program()) {
            cat.Own(file);
            try {
                TraduciPg(cat, criterion, 0, {cat.Tabella(file, table)}, true);
                return {file, table};
            } catch (const db::Error&) {
            }
        }
        return {};
    }
    // One catalog for each test, as the framework builds a new fixture for every TEST_F; prefixes,
    // key marks and the own file do not pass from one test to the next.
    Catalogo cat;
};

// Criteria of ProvaNomi: texts compare by their Jet key, numbers as numbers,
// integers are tested as conditions, each parameter typed by its place.
TEST_F(JetSqlPg, Criteria) {
    // Each case has the criterion, the expected text and the expected kind of each parameter. As
    // Legati binds them, 1 is text, 2 a bigint, 3 a double and 4 a numeric; 0 means the text alone
    // does not settle it, as with IsNull(?).
    const struct {
        const char* jet;
        const char* pg;
        std::vector<int> kinds;
    } cases[] = {
        {"Sigla = ?", R"(jet.key("Sigla") = jet.key($1))", {1}},
        {"CognomeNome >= ? and CognomeNome <= ?",
         R"(jet.key("CognomeNome") >= jet.key($1) AND jet.key("CognomeNome") <= jet.key($2))", {1, 1}},
        {"Sigla In ('a', ?)", R"(jet.key("Sigla") IN (jet.key('a'), jet.key($1)))", {1}},
        {"Sigla = 12", R"(jet.key("Sigla") = jet.key('12'))", {}},
        {"Codice = '12'", R"("Codice" = 12)", {}},
        {"Codice In (1, 3) Or (NumeroHotel = ? And Sigla Is Not Null)",
         R"("Codice" IN (1, 3) OR "NumeroHotel" = $1 AND "Sigla" IS NOT NULL)", {2}},
        {"Trim(Sigla) = ? and Len(Trim(Sigla)) > 0",
         R"(jet.key(btrim("Sigla", ' ')) = jet.key($1) AND jet.len(btrim("Sigla", ' ')) > 0)", {1}},
        {"Instr(3, Note, ?) = ?", R"(jet.instr(3, "Note", $1) = $2)", {1, 2}},
        {"Mid$(CognomeNome, ?, 2) = 'os'", R"(jet.key(jet.mid("CognomeNome", $1, 2)) = jet.key('os'))", {2}},
        {"CognomeNome Not Like ? and NumeroHotel = 1", R"(NOT jet.like("CognomeNome", $1) AND "NumeroHotel" = 1)", {1}},
        {"IsNull(Note) or Not IsNull(Sigla)", R"("Note" IS NULL OR NOT "Sigla" IS NULL)", {}},
        {"IsNull(?) = -1", R"(jet.isnull($1::text) = -1)", {0}},
        {"Attivo", R"("Attivo" <> 0)", {}},
        {"Attivo = True and Not Attivo", R"("Attivo" = -1 AND NOT "Attivo" <> 0)", {}},
        {"(Codice > 1) = ?", R"(("Codice" > 1)::integer = $1)", {2}},
        {"Codice Mod 2 = 0", R"("Codice" % 2 = 0)", {}},
        {"Importo > ? and Val(Importo) < 10", R"(("Importo" / 10000.0) > $1 AND ("Importo" / 10000.0) < 10)", {4}},
        {"Importo BETWEEN ? AND 1", R"(("Importo" / 10000.0) BETWEEN $1 AND 1)", {4}},
        {"CognomeNome & '/' & Codice = ?",
         R"(jet.key(jet.cat("CognomeNome", '/', jet.str("Codice"::numeric))) = jet.key($1))", {1}},
        {"Nz(Note, ?) = 'NESSUNA'", R"(jet.key(coalesce("Note", $1)) = jet.key('NESSUNA'))", {1}},
        {"IIf(IsNull(Note), Codice, Note) = 'N'",
         R"(jet.key(CASE WHEN "Note" IS NULL THEN jet.str("Codice"::numeric) ELSE "Note" END) = jet.key('N'))", {}},
        {"[Nome Campo] = \"a\"", R"(jet.key("Nome Campo") = jet.key('a'))", {}},
        // Texts as the server reads them with standard strings: a quote doubled, a backslash plain, UTF-8.
        {"Note = 'l''oro'", R"(jet.key("Note") = jet.key('l''oro'))", {}},
        {"Note = 'C:\\dati\\'", R"(jet.key("Note") = jet.key('C:\dati\'))", {}},
        {"Note = 'caff\xE8'", "jet.key(\"Note\") = jet.key('caff\xC3\xA8')", {}},
        {"Codice = ' 007 ' or Codice = '99999999999999999999'",
         R"("Codice" = 7 OR "Codice" = (1e+20)::double precision)", {}},
        {"ProvaNomi!Codice - -1 > Abs(?)", R"("ProvaNomi"."Codice" - -1 > abs($1))", {3}},
        {"Codice In (Select NumeroHotel From ProvaTipi Where Sigla = ProvaNomi.Sigla)",
         R"("Codice" IN (SELECT "NumeroHotel" FROM "t_provanomi.mdb"."ProvaTipi" WHERE jet.key("Sigla") = )"
         R"(jet.key("ProvaNomi"."Sigla")))",
         {}},
    };
    // Translated as criteria of ProvaNomi, so the result is only the condition, with no SELECT
    // around it. Comparison is on the exact string: a change in brackets or spacing in the writer
    // shows up here, even if the meaning is the same.
    for (const auto& c : cases) {
        const TraduzionePg tr = Pg(c.jet, true);
        EXPECT_EQ(tr.sql, c.pg) << c.jet;
        EXPECT_THAT(tr.paramKinds, ElementsAreArray(c.kinds)) << c.jet;
        // Checks that the parameter count agrees with the list of kinds, so a case without
        // parameters must report zero and not merely an empty list.
        EXPECT_EQ(tr.params, static_cast<int>(c.kinds.size())) << c.jet;
    }
    // A criterion added to a text with parameters of its own numbers on from them.
    const TraduzionePg tr = Pg("Sigla = ? and Codice = ?", true, 2);
    // With two parameters already taken, the criterion's own become $3 and $4. The list of kinds
    // still starts at zero and holds only these two.
    EXPECT_EQ(tr.sql, R"(jet.key("Sigla") = jet.key($3) AND "Codice" = $4)");
    EXPECT_THAT(tr.paramKinds, ElementsAre(1, 2));
}

TEST_F(JetSqlPg, SelectTexts) {
    // Unnamed outputs show Jet's naming. Sum(Importo) becomes SumOfImporto after its field, while
    // Count(*) and Sum(Importo * 2) have no single field to be named after and take Expr1000 and
    // Expr1001, numbered only among themselves.
    const struct {
        const char* jet;
        const char* pg;
    } cases[] = {
        // The program's texts.
        {"Select * From NumeriCamere Where TipoCamera in (Select Sigla From TipiCamere In 'TipiCamere.mdb' "
         "Where Tipologia = 'C') Order by NumeroCamera;",
         R"(SELECT "NumeroHotel", "NumeroCamera", "TipoCamera", "PostiLetto", "Agibile", "Attributi" FROM )"
         R"("t_numericamere.mdb"."NumeriCamere" WHERE jet.key("TipoCamera") IN )"
         R"((SELECT jet.key("Sigla") FROM "t_tipicamere.mdb"."TipiCamere" WHERE jet.key("Tipologia") = jet.key('C')) )"
         R"(ORDER BY jet.key("NumeroCamera") NULLS FIRST, "_rowid")"},
        {"Select Count(*) As N From Arrangiamento Where NumeroHotel = ? and DataInizio = ? and VoceAddebito = ?",
         R"(SELECT count(*) AS "N" FROM "t_arrangiamento.mdb"."Arrangiamento" WHERE "NumeroHotel" = $1 AND )"
         R"(jet.key("DataInizio") = jet.key($2) AND "VoceAddebito" = $3)"},
        {"SELECT Id FROM Modifiche ORDER BY Id DESC",  // a Counter that is the whole key: the row's identity
         R"(SELECT "Id" FROM "t_ripristino.mdb"."Modifiche" ORDER BY "Id" DESC NULLS LAST, "Id")"},
        // Jet's names for unnamed outputs; Currency read plainly where SQLite reads it plainly.
        {"SELECT NumeroHotel, Sum(Importo), Count(*), Max(Importo) AS Massimo, Min(CognomeNome), Sum(Importo * 2) "
         "FROM ProvaNomi GROUP BY NumeroHotel ORDER BY NumeroHotel DESC",
         R"(SELECT "NumeroHotel", sum("Importo") AS "SumOfImporto", count(*) AS "Expr1000", max("Importo") AS )"
         R"("Massimo", jet.min("CognomeNome") AS "MinOfCognomeNome", sum(("Importo" / 10000.0) * 2) AS "Expr1001" )"
         R"(FROM "t_provanomi.mdb"."ProvaNomi" GROUP BY "NumeroHotel" ORDER BY "NumeroHotel" DESC NULLS LAST)"},
        // Texts Jet holds equal are one group, shown as one of their spellings.
        {"SELECT DISTINCT Sigla FROM ProvaNomi ORDER BY Sigla",
         R"(SELECT min("Sigla") AS "Sigla" FROM "t_provanomi.mdb"."ProvaNomi" GROUP BY jet.key("Sigla") )"
         R"(ORDER BY jet.key("Sigla") NULLS FIRST)"},
        {"SELECT Sigla, Left(Sigla, 1) AS L, Count(*) AS N FROM ProvaNomi GROUP BY Sigla HAVING Sigla <> ? ORDER BY N DESC",
         R"(SELECT min("Sigla") AS "Sigla", jet.left(min("Sigla"), 1) AS "L", count(*) AS "N" FROM )"
         R"("t_provanomi.mdb"."ProvaNomi" GROUP BY jet.key("Sigla") HAVING jet.key("Sigla") <> jet.key($1) )"
         R"(ORDER BY count(*) DESC NULLS LAST)"},
        {"SELECT DISTINCTROW NumeroHotel FROM ProvaNomi", R"(SELECT DISTINCT "NumeroHotel" FROM "t_provanomi.mdb"."ProvaNomi")"},
        {"SELECT Count(DISTINCT Sigla) AS N FROM ProvaNomi",
         R"(SELECT count(DISTINCT jet.key("Sigla")) AS "N" FROM "t_provanomi.mdb"."ProvaNomi")"},
        {"SELECT TOP 2 Codice FROM ProvaNomi WHERE NumeroHotel < 3 ORDER BY Codice DESC",
         R"(SELECT "Codice" FROM "t_provanomi.mdb"."ProvaNomi" WHERE "NumeroHotel" < 3 ORDER BY "Codice" DESC NULLS LAST, "_rowid" )"
         R"(LIMIT 2)"},
        {"SELECT X.Codice FROM (SELECT Codice, Importo FROM ProvaNomi WHERE Importo > ?) AS X WHERE X.Importo < 5",
         R"(SELECT "X"."Codice" FROM (SELECT "Codice", ("Importo" / 10000.0) AS "Importo" FROM )"
         R"("t_provanomi.mdb"."ProvaNomi" WHERE ("Importo" / 10000.0) > $1) "X" WHERE "X"."Importo" < 5)"},
        {"SELECT P.*, T.Prezzo FROM ProvaNomi AS P LEFT JOIN ProvaTipi T ON P.Sigla = T.Sigla WHERE T.Prezzo > P.Importo",
         R"(SELECT "P"."NumeroHotel", "P"."Codice", "P"."CognomeNome", "P"."Sigla", "P"."Importo", "P"."Note", )"
         R"("P"."Nome Campo", "P"."Attivo", "T"."Prezzo" FROM "t_provanomi.mdb"."ProvaNomi" "P" LEFT JOIN )"
         R"("t_provanomi.mdb"."ProvaTipi" "T" ON jet.key("P"."Sigla") = jet.key("T"."Sigla") WHERE )"
         R"("T"."Prezzo" > ("P"."Importo" / 10000.0))"},
        {"SELECT UCase(CognomeNome) AS U, CognomeNome & '-' & Note, Left(Importo, 3) FROM ProvaNomi WHERE Codice = ?",
         R"(SELECT jet.ucase("CognomeNome") AS "U", jet.cat("CognomeNome", '-', "Note") AS "Expr1000", )"
         R"(jet.left(jet.str(("Importo" / 10000.0)), 3) AS "Expr1001" FROM "t_provanomi.mdb"."ProvaNomi" WHERE "Codice" = $1 )"
         R"(ORDER BY "_rowid")"},
        {"SELECT Codice, Codice > 3 AS Grande, ? AS Dato FROM ProvaNomi WHERE Exists (Select * From ProvaTipi)",
         R"(SELECT "Codice", ("Codice" > 3)::integer AS "Grande", $1 AS "Dato" FROM "t_provanomi.mdb"."ProvaNomi" )"
         R"(WHERE EXISTS (SELECT "NumeroHotel", "Sigla", "Tipologia", "Prezzo" FROM "t_provanomi.mdb"."ProvaTipi") )"
         R"(ORDER BY "_rowid")"},
    };
    // These go through the file search of Pg, so a text about NumeriCamere is translated with its
    // own file in force, and only the subquery's IN names another one.
    for (const auto& c : cases) EXPECT_EQ(Pg(c.jet).sql, c.pg) << c.jet;
    // A Counter that is the whole key is the row's identity itself.
    EXPECT_EQ(Pg("SELECT TOP 1 Nome FROM ProvaContatore").sql,
              R"(SELECT "Nome" FROM "t_provanomi.mdb"."ProvaContatore" ORDER BY "Id" LIMIT 1)");
}

// A simple SELECT gives the recordset its pieces: the ordering keys as they
// compare (a text by its key), the declared columns for `*`.
TEST_F(JetSqlPg, SimpleSelectPieces) {
    // The alias P is used in the condition and in one ordering field but not in the others, to
    // show that each name is written as the text wrote it, with or without its table.
    TraduzionePg tr = Pg("SELECT * FROM ProvaNomi AS P WHERE P.Codice > ? ORDER BY P.CognomeNome, Codice DESC, Importo");
    EXPECT_TRUE(tr.simple);
    // Compares addresses, not contents: the translation must point to the catalog's own entry.
    EXPECT_EQ(tr.table, cat.Find("ProvaNomi"));
    // The star is spelled out in the declared order, and Importo stays bare. A division here would
    // give the recordset a computed value in place of the stored one.
    EXPECT_EQ(tr.list, R"("NumeroHotel", "Codice", "CognomeNome", "Sigla", "Importo", "Note", "Nome Campo", "Attivo")");
    EXPECT_EQ(tr.from, R"("t_provanomi.mdb"."ProvaNomi" "P")");
    EXPECT_EQ(tr.where, R"("P"."Codice" > $1)");
    // The keys match the way the order compares. The text goes by its key, while Importo needs no
    // scaling, because ten-thousandths sort in the same order as the amounts.
    EXPECT_THAT(tr.keys, ElementsAre(R"(jet.key("P"."CognomeNome"))", R"("Codice")", R"("Importo")"));
    // One flag for each ordering field, in step with keys, so the two lists can be read by the
    // same index.
    EXPECT_THAT(tr.desc, ElementsAre(false, true, false));
    EXPECT_THAT(tr.paramKinds, ElementsAre(2));
    // ASSERT, not EXPECT: the lines below index into the vector and would read past its end if
    // columns were missing.
    ASSERT_EQ(tr.colonne.size(), 8u);
    // The declared type survives the translation, although the server holds the amount as a plain
    // whole number. This is what tells the reader of the rows to scale it.
    EXPECT_EQ(tr.colonne[4], std::make_pair(std::string("Importo"), db::Currency));
    EXPECT_EQ(tr.colonne[2], std::make_pair(std::string("CognomeNome"), db::Text(50)));

    // Each text breaks one of the conditions for a simple select: grouping, DISTINCT, TOP, an
    // aggregate, an order on an expression, a second table, a derived table.
    for (const char* notSimple :
         {"SELECT Codice FROM ProvaNomi GROUP BY Codice", "SELECT DISTINCT Codice FROM ProvaNomi",
          "SELECT TOP 1 Codice FROM ProvaNomi", "SELECT Count(*) FROM ProvaNomi",
          "SELECT * FROM ProvaNomi ORDER BY Left(Sigla, 1)", "SELECT * FROM ProvaNomi, ProvaTipi",
          "SELECT * FROM (SELECT * FROM ProvaNomi) AS X"})
        EXPECT_FALSE(Pg(notSimple).simple) << notSimple;

    tr = Pg("SELECT NumeroHotel, Sum(Importo) AS Totale, Min(Importo), Sum(Codice) FROM ProvaNomi GROUP BY NumeroHotel");
    // Sum and Min of an amount are computed on the stored whole numbers, so their names are listed
    // as amounts. Sum(Codice) is an ordinary number and must stay out, and NumeroHotel is no
    // function at all.
    EXPECT_THAT(tr.currencyOutputs, ElementsAre("Totale", "MinOfImporto"));
    EXPECT_EQ(tr.colonne[1].second, db::Currency);
    EXPECT_EQ(tr.colonne[3].second, db::Long);
}

// SET with literal values: converted here as Jet converts them into the field,
// and written as stored.
const struct {
    // Shared by two tests, which expect the same results under different locales. The cases cross
    // the types on purpose: '1,5' is read with a decimal comma into a Double, 0.5 is turned into
    // the text '0,5', and 2.75 becomes 27500 in a Currency field.
    const char* jet;
    const char* pg;
} kSetLetterali[] = {
    {"UPDATE ProvaTipi SET Prezzo = '1,5', Sigla = 7",
     R"(UPDATE "t_provanomi.mdb"."ProvaTipi" SET "Prezzo" = '1.5'::double precision, "Sigla" = '7')"},
    {"UPDATE ProvaTipi SET Prezzo = 2.75", R"(UPDATE "t_provanomi.mdb"."ProvaTipi" SET "Prezzo" = '2.75'::double precision)"},
    {"UPDATE ProvaTipi SET Prezzo = -2.5E3, NumeroHotel = 12",
     R"(UPDATE "t_provanomi.mdb"."ProvaTipi" SET "Prezzo" = '-2500'::double precision, "NumeroHotel" = 12)"},
    {"UPDATE ProvaNomi SET Importo = 2.75, Sigla = 0.5",
     R"(UPDATE "t_provanomi.mdb"."ProvaNomi" SET "Importo" = 27500, "Sigla" = '0,5')"},
};

// SET: a literal is converted here as Jet converts it into the field; a
// parameter is left to the caller to convert; an expression is computed on the
// server, through the type of an Integer's or Long's range.
TEST_F(JetSqlPg, UpdateAssignments) {
    // One assignment for each way of writing a value: a parameter, a computed text, a text
    // literal, a text converted to a number, a condition and a computed number. In '1.234' the
    // point separates thousands, so Codice receives 1234.
    TraduzionePg tr = Pg("UPDATE ProvaNomi SET Importo = ?, Note = Note & '!', Sigla = 'X', Codice = '1.234', "
                         "Attivo = Codice > 3, NumeroHotel = Codice * 2 WHERE Sigla = ?");
    EXPECT_EQ(tr.sql, R"(UPDATE "t_provanomi.mdb"."ProvaNomi" SET "Importo" = $1, "Note" = jet.testo_campo(jet.cat("Note", '!'), 50), )"
                      R"("Sigla" = 'X', "Codice" = 1234, "Attivo" = -("Codice" > 3)::integer, )"
                      R"("NumeroHotel" = ("Codice" * 2)::smallint WHERE jet.key("Sigla") = jet.key($2))");
    // The condition is also available apart from the whole text, with the same parameter number:
    // the WHERE parameter is $2 because the one in SET comes first.
    EXPECT_EQ(tr.where, R"(jet.key("Sigla") = jet.key($2))");
    EXPECT_EQ(tr.from, R"("t_provanomi.mdb"."ProvaNomi")");
    EXPECT_EQ(tr.table, cat.Find("ProvaNomi"));
    EXPECT_THAT(tr.paramKinds, ElementsAre(db::detail::kIntero, db::detail::kTesto));  // Currency bound as stored
    // The loop below indexes six assignments, so the test must stop here if there are fewer.
    ASSERT_EQ(tr.assegnazioni.size(), 6u);
    const struct {
        const char* field;
        int param;
    } expected[] = {{"Importo", 1}, {"Note", 0}, {"Sigla", 0}, {"Codice", 0}, {"Attivo", 0}, {"NumeroHotel", 0}};
    // The parameter number is 1 for the assignment that is nothing but a parameter and 0 for all
    // the others. It is how the caller knows which values it must convert for their field before
    // binding them.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(tr.assegnazioni[i].campo.name, expected[i].field);
        EXPECT_EQ(tr.assegnazioni[i].parametro, expected[i].param) << expected[i].field;
    }

    // Here the parameter is part of a sum and not the whole value. It is added to the scaled
    // amount, so it must be bound as an amount, and the result is multiplied back to
    // ten-thousandths on the server.
    tr = Pg("UPDATE ProvaNomi SET Importo = Importo + ?, Note = Null WHERE Codice = ?");
    EXPECT_EQ(tr.sql, R"(UPDATE "t_provanomi.mdb"."ProvaNomi" SET "Importo" = round((("Importo" / 10000.0) + $1) * 10000)::bigint, )"
                      R"("Note" = NULL WHERE "Codice" = $2)");
    // Compare with the plain assignment above, where the same field gave an integer kind: the kind
    // follows from the place of the parameter, not from the field alone.
    EXPECT_THAT(tr.paramKinds, ElementsAre(db::detail::kValuta, db::detail::kIntero));
    // A product with an amount is not whole, so it is rounded before the cast to integer. The
    // negated column is already an integer and is only cast, in brackets because the cast would
    // otherwise bind to the column alone.
    EXPECT_EQ(Pg("UPDATE ProvaNomi SET Codice = Importo * ?, NumeroHotel = -Codice").sql,
              R"(UPDATE "t_provanomi.mdb"."ProvaNomi" SET "Codice" = round(("Importo" / 10000.0) * $1)::integer, )"
              R"("NumeroHotel" = (-"Codice")::smallint)");
    for (const auto& c : kSetLetterali) EXPECT_EQ(Pg(c.jet).sql, c.pg) << c.jet;
    EXPECT_EQ(Pg("DELETE * FROM ProvaNomi WHERE NumeroHotel = ?").sql,
              R"(DELETE FROM "t_provanomi.mdb"."ProvaNomi" WHERE "NumeroHotel" = $1)");
}

// The numbers of a text are read the same whatever the C locale: under one
// with a decimal comma 2.75 is still 2.75, not 2.
TEST_F(JetSqlPg, LiteralNumbersAreReadWhateverTheLocale) {
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call, and the name is needed at the end to put the locale back.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A null result means the locale is not installed and nothing was changed, so the test can
    // skip without restoring anything.
    if (!std::setlocale(LC_ALL, "it_IT.UTF-8")) GTEST_SKIP() << "locale it_IT.UTF-8 non installata";
    for (const auto& c : kSetLetterali) EXPECT_EQ(Pg(c.jet).sql, c.pg) << c.jet;
    // The same number inside a comparison is read and written by another path than a SET literal.
    // Both reading and printing must avoid the locale, or a comma would appear in the SQL.
    EXPECT_EQ(Pg("Codice = '2.5'", true).sql, R"("Codice" = (2.5)::double precision)");
    // The locale belongs to the whole process and would affect later tests. The checks above are
    // EXPECT, which go on after a failure, so this line is reached even when one of them does not
    // hold.
    std::setlocale(LC_ALL, before.c_str());
}

TEST_F(JetSqlPg, FaultyTextsGiveTheJetErrors) {
    // The errors keep apart what was wrong: 3075 for the syntax, 3061 for an unknown name in a
    // condition but 3265 for one in SET, 3078 for a missing table and 3024 for a missing file. In
    // SET, 3421 is a value that cannot be converted, 3163 one too long and 3349 one out of range.
    const struct {
        const char* jet;
        int error;
    } cases[] = {
        {"SELECT * FROM ProvaNomi WHERE Format(Importo, '0') = '1'", 3085},
        {"SELECT * FROM ProvaNomi WHERE DataArrivo = #01/02/2024#", 3075},
        {"SELECT * FROM ProvaNomi WHERE Colore = 1", 3061},
        {"SELECT X.Codice FROM ProvaNomi", 3061},
        {"SELECT * FROM Mancante", 3078},
        {"SELECT * FROM ProvaNomi WHERE Codice IN (SELECT Sigla FROM TipiCamere IN 'Manca.mdb')", 3024},
        {"SELECT * FROM ProvaNomi WHERE CognomeNome = 'ROSSI", 3075},
        {"SELECT * FROM ProvaNomi WHERE Codice = 'dieci'", 3464},
        {"SELECT * FROM ProvaNomi WHERE Codice \\ 2 = 1", 3075},
        {"SELECT * FROM ProvaNomi WHERE Left(Sigla) = 'a'", 3075},
        {"SELECT * FROM ProvaNomi WHERE", 3075},
        {"SELECT * FROM ProvaNomi ORDER BY Codice Codice", 3075},
        {"INSERT INTO ProvaNomi (Codice) VALUES (9)", 3075},
        {"Mancante", 3075},
        {"UPDATE ProvaNomi SET Colore = 1", 3265},
        {"UPDATE ProvaNomi SET Importo = 'dieci' WHERE Codice = 1", 3421},
        {"UPDATE ProvaNomi SET Sigla = 'TROPPOLUNGO' WHERE Codice = 1", 3163},
        {"UPDATE ProvaNomi SET NumeroHotel = 70000", 3349},
        {"UPDATE ProvaNomi SET NumeroHotel = 99999999999999999999", 3349},
        {"UPDATE ProvaNomi SET Codice = 1e999", 3349},
        {"UPDATE ProvaNomi SET Importo = -1e999", 3349},
        {"UPDATE ProvaNomi SET Importo = 1.2.3", 3075},
        // A text compared with a number that spells no finite number.
        {"SELECT * FROM ProvaNomi WHERE Codice = 'nan'", 3464},
        {"SELECT * FROM ProvaNomi WHERE Codice = 'inf'", 3464},
        {"SELECT * FROM ProvaNomi WHERE Codice = '-Infinity'", 3464},
        {"SELECT * FROM ProvaNomi WHERE Codice = 'nan(1)'", 3464},
        {"SELECT * FROM ProvaNomi WHERE Codice In (1, '1e999')", 3464},
    };
    // The lambda delays the translation until ErrorNumber can catch what it throws. All of these
    // are found while translating, with no server involved.
    for (const auto& c : cases) EXPECT_EQ(ErrorNumber([&] { Pg(c.jet); }), c.error) << c.jet;
    // The same unknown name in a criterion is looked up in the context table only and gives the
    // same error as in a whole text.
    EXPECT_EQ(ErrorNumber([&] { Pg("Colore = ?", true); }), 3061);
}

// Every text the program sends, and every criterion it gives Find, translates.
TEST_F(JetSqlPg, TheProgramsTextsTranslate) {
    // Zero stands for no error. The texts name many different tables, so this also tries the file
    // search of Pg on names found in more than one file.
    for (const char* t : kTesti) EXPECT_EQ(ErrorNumber([&] { Pg(t); }), 0) << t;
    // A criterion does not say which table it is for, so it is enough that one of the program's
    // tables has all its fields. The test fails for a field name that no declared table knows.
    for (const char* c : kCriteri) EXPECT_FALSE(TableOf(c).second.empty()) << c;
}

// ---------------------------------------------------------------- on the server

// Values bound in text form, as the session binds them: the type from the
// kind the text expects, else from the value.
struct Legati {
    // The text form of each value. The pointers in valori lead into these strings, so the object
    // must stay alive, and must not be copied, until the server call that uses them has returned.
    std::vector<std::string> testi;
    std::vector<Oid> tipi;
    std::vector<const char*> valori;

    // Goes through the values in order: conversion for the field when one is assigned directly,
    // choice of the type, then the text form. The three vectors end up with the same length and
    // are passed to libpq side by side.
    Legati(const TraduzionePg& tr, const db::Params& params) {
        testi.resize(params.size());
        tipi.resize(params.size());
        // Nulls are kept apart because an empty string is a valid text value; for libpq a null is
        // a null pointer, not an empty text.
        std::vector<bool> nulls(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            Value v = params[i];
            // A value beyond the list of kinds counts as unsettled, like a kind of 0, and takes
            // its type from the value below.
            int kind = i < tr.paramKinds.size() ? tr.paramKinds[i] : 0;
            // Parameter numbers start at 1 and the loop at 0, hence the + 1. Only assignments that
            // consist of the parameter alone carry its number, so a parameter inside an expression
            // is bound as given.
            for (const auto& a : tr.assegnazioni)
                if (a.parametro == static_cast<int>(i) + 1) {
                    // The field decides the form of the value: the text "1.234,50" given for
                    // Importo becomes an amount here, and an unacceptable value throws before the
                    // server is asked.
                    v = db::detail::ConvertForField(v, a.campo.type, a.campo.name);
                    // The column holds ten-thousandths, so the amount 1234.50 is sent as 12345000,
                    // in agreement with the integer kind the translation gives such a parameter.
                    if (v.GetType() == Value::Type::Currency) v = Value(v.AsCurrency().Raw());
                }
            if (kind == 0)
                kind = v.IsText() ? 1 : v.GetType() == Value::Type::Long ? 2 : v.GetType() == Value::Type::Double ? 3 : 4;
            // The server's type numbers for text, bigint, double precision and numeric. Sending
            // them avoids leaving the server to guess a type from the context.
            tipi[i] = kind == 1 ? 25 : kind == 2 ? 20 : kind == 3 ? 701 : 1700;
            nulls[i] = v.IsNull();
            switch (kind) {
            case 1: testi[i] = text::ToUtf8(v.AsString()); break;
            case 2: testi[i] = std::to_string(v.AsLong()); break;
            default:
                if (v.GetType() == Value::Type::Currency) {
                    // The sign is written apart and the digits come from the absolute value. A raw
                    // -5000 would otherwise lose its sign, because -5000 / 10000 is 0 in whole
                    // numbers; this way it gives -0.5000.
                    const long long raw = v.AsCurrency().Raw();
                    char buf[48];
                    std::snprintf(buf, sizeof buf, "%s%lld.%04lld", raw < 0 ? "-" : "", std::llabs(raw) / 10000,
                                  std::llabs(raw) % 10000);
                    testi[i] = buf;
                } else {
                    char buf[48];
                    // A double stands for its shortest decimal; an exact numeric must get that one.
                    std::snprintf(buf, sizeof buf, kind == 4 ? "%.15g" : "%.17g", v.AsDouble());
                    testi[i] = buf;
                }
            }
        }
        // Done only after all the texts are written: assigning to a string can move its
        // characters, and a pointer taken earlier would no longer be good.
        for (size_t i = 0; i < params.size(); ++i) valori.push_back(nulls[i] ? nullptr : testi[i].c_str());
    }
};

// The test server with a schema prefix of this test's own, the library of
// schema "jet" installed, and the tables of the catalog created (base types,
// the row identity), dropped at the end.
class JetSqlPgServer : public JetSqlPg {
protected:
    // The order matters: the reasons to skip come first, then the prefix, then the catalog that
    // uses it, and only then the connection, the library and the tables.
    void SetUp() override {
        // In the server pass the "SQLite side" of these tests is on the server too.
        if (!TestServerBackend().empty()) GTEST_SKIP() << "confronto con SQLite: solo nel passaggio su SQLite";
        const char* server = std::getenv("RIVIZIV_TEST_SERVER");
        if (!server || !*server) GTEST_SKIP() << "RIVIZIV_TEST_SERVER non impostata";
        static int counter = 0;
        // The process number keeps apart test programs running at the same time on one server, and
        // the counter keeps apart the tests of one program. Process 812 gets t812_1_, then
        // t812_2_.
        prefix_ = "t" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_";
        // Before the base class fills the catalog, because each table takes its schema name from
        // the prefix at the moment it is added.
        cat.Prefix(prefix_);
        JetSqlPg::SetUp();
        conn_ = PQconnectdb(server);
        // Stops the setup when the server does not answer; TearDown still runs and closes the
        // connection object, which exists even after a failed attempt.
        ASSERT_EQ(PQstatus(conn_), CONNECTION_OK) << PQerrorMessage(conn_);
        // All texts and values are sent as UTF-8, and Run converts the results back on the same
        // assumption.
        Exec("SET client_encoding = 'UTF8'");
        Exec("SET client_min_messages = warning");
        // Before the tests create indexes or run any translation, since both call functions of the
        // schema jet.
        db::pg::InstallaLibreria(conn_);
        for (const std::string& file : cat.Files()) {
            const std::string schema = db::detail::QuoteIdentUtf8(cat.SchemaOf(file));
            Exec("CREATE SCHEMA " + schema);
            // Recorded right after its creation, so that TearDown drops it even if a later table
            // fails.
            schemas_.push_back(schema);
            for (const db::detail::TableInfo* t : cat.TablesOf(file)) {
                // A Counter that is the whole key is the row's identity, as the catalog makes it.
                const auto keys = std::count_if(t->columns.begin(), t->columns.end(), [](const auto& c) { return c.pk; });
                // True for a Counter that is the whole key, the same condition under which the
                // translator orders by that column. The two must agree: if they did not, a
                // translated text would name a "_rowid" that the table lacks.
                const auto identity = [&](const db::detail::ColumnInfo& c) {
                    return keys == 1 && c.pk && c.type.kind == db::Kind::Counter;
                };
                std::string sql = "CREATE TABLE " + schema + "." + db::detail::QuoteIdent(t->name) + " (";
                if (std::none_of(t->columns.begin(), t->columns.end(), identity))
                    sql += "\"_rowid\" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, ";
                for (size_t i = 0; i < t->columns.size(); ++i) {
                    const auto& c = t->columns[i];
                    const db::Kind k = c.type.kind;
                    // Dates are kept as text, which is why the translations compare them through
                    // jet.key. Amounts, yes/no fields and all integers share one bigint type, so
                    // their real ranges are not checked by the column.
                    const bool textual = k == db::Kind::Text || k == db::Kind::Memo || k == db::Kind::Date;
                    const bool real = k == db::Kind::Single || k == db::Kind::Double;
                    sql += (i ? ", " : "") + db::detail::QuoteIdent(c.name) +
                           (identity(c) ? " bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"
                                        : textual ? " text" : real ? " double precision" : " bigint");
                }
                // Covers the program's tables as well as the test ones, so that the texts it sends
                // can be prepared against real columns.
                Exec(sql + ")");
            }
        }
    }
    void TearDown() override {
        // There is no connection when the setup was skipped, and then there is nothing to drop.
        if (!conn_) return;
        // The objects in a schema go with it through CASCADE. The schema jet is not in the list
        // and stays installed for other tests.
        for (const std::string& s : schemas_) Exec("DROP SCHEMA IF EXISTS " + s + " CASCADE");
        PQfinish(conn_);
    }
    // Runs one command whose result does not matter, and reports a failure without stopping the
    // test. An absent value in the list stands for Null.
    void Exec(const std::string& sql, const std::vector<std::optional<std::string>>& values = {}) {
        std::vector<const char*> p;
        // These pointers lead into the caller's strings, which live until the call below has
        // returned. No types are passed, so the server takes them from the columns being filled.
        for (const auto& v : values) p.push_back(v ? v->c_str() : nullptr);
        PGresult* r = PQexecParams(conn_, sql.c_str(), static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(r);
        EXPECT_TRUE(st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) << sql << "\n" << PQerrorMessage(conn_);
        PQclear(r);
    }
    // The rows of the SQLite tests' cases (and a text with a quote and a
    // backslash), in the test folder's ProvaNomi and in the server's.
    void AddRows(TestDataFolder& data) {
        // The rows are chosen for the places where texts and numbers are easily treated
        // differently: letter case, accents, trailing blanks, empty text against Null, a quote
        // with a backslash, a negative amount and zero. Amounts are in ten-thousandths, so
        // 12345000 is 1234.50.
        const struct {
            int hotel;
            const char* name;
            Value sigla;
            long long amount;
            Value note;
            bool active;
        } rows[] = {
            {1, "ROSSI MARIO", "DBL", 1000, "vista mare", true}, {1, "d´amico", "dbl  ", 2000, Value(), true},
            {1, "DZZ", " ", 100500, "tripla", false},            {1, "E", "À", -10000, "VISTA", false},
            {2, "D", "à", 12345000, "x", false},                 {1, "CZ", "", 0, "camera 12", false},
            {1, "l'oro \\", "l'o\\", 700, "l'oro \\", false},
        };
        const std::string table = db::detail::QuoteIdentUtf8(cat.SchemaOf("ProvaNomi.mdb")) + ".\"ProvaNomi\"";
        // Keeps Null apart from an empty text: Null becomes an absent value, while "" is sent as
        // an empty string.
        const auto utf8 = [](const Value& v) {
            return v.IsNull() ? std::nullopt : std::optional<std::string>(text::ToUtf8(v.AsString()));
        };
        int code = 0;
        for (const auto& r : rows) {
            // Codice runs from 1 to 7 in the order of the rows, and the tests refer to rows by
            // this number.
            ++code;
            const Value nome = code == 1 ? "A" : "B";
            // The same row goes to both sides. Here the data layer stores the amount and the flag
            // in its own way, while the INSERT below writes the stored forms by hand, the raw
            // amount and -1 or 0.
            data.add("ProvaNomi.mdb", "ProvaNomi",
                     {{"NumeroHotel", r.hotel}, {"Codice", code}, {"CognomeNome", r.name}, {"Sigla", r.sigla},
                      {"Importo", text::Currency::FromRaw(r.amount)}, {"Note", r.note}, {"Nome Campo", nome},
                      {"Attivo", r.active}});
            Exec("INSERT INTO " + table + " (\"NumeroHotel\", \"Codice\", \"CognomeNome\", \"Sigla\", \"Importo\", "
                 "\"Note\", \"Nome Campo\", \"Attivo\") VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
                 {std::to_string(r.hotel), std::to_string(code), utf8(r.name), utf8(r.sigla), std::to_string(r.amount),
                  utf8(r.note), utf8(nome), r.active ? "-1" : "0"});
        }
    }
    // On SQLite, through the data layer: the values of one field of the rows
    // a text gives, or the rows it changed.
    static std::vector<std::string> Sqlite(const std::string& sql, const db::Params& params, const char* field) {
        std::vector<std::string> out;
        db::Database d = db::OpenDatabase("ProvaNomi.mdb");
        // Anything that does not begin with SELECT in capitals is executed, and the only value
        // returned is the number of rows changed. Run gives the same for a command, so the two
        // results can be compared directly.
        if (sql.rfind("SELECT", 0) != 0) return std::vector<std::string>{std::to_string(d.Execute(sql, params))};
        // A Null is shown as the word "Null", as in Run; otherwise it could not be told from an
        // empty text.
        for (db::Recordset rs = d.OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext())
            out.push_back(rs[field].IsNull() ? "Null" : rs[field].AsString());
        return out;
    }
    // The Jet number the server fails a text with, as the layer reports it (0 when it runs).
    int ServerError(const TraduzionePg& tr, const db::Params& params) {
        // Kept in a variable because the call below uses pointers into it until it returns.
        const Legati b(tr, params);
        PGresult* r = PQexecParams(conn_, tr.sql.c_str(), static_cast<int>(b.valori.size()), b.tipi.data(),
                                   b.valori.data(), nullptr, nullptr, 0);
        int n = 0;
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
            // The message is needed besides the state because the Jet number may depend on both.
            // Either field can be missing in a result, hence the empty strings in their place.
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            n = db::pg::NumeroJet(state ? state : "", message ? message : "");
        }
        // Only now, since the state and the message belong to the result and go with it.
        PQclear(r);
        return n;
    }
    struct Assegnazione {
        const char* sql;
        int error;
        const char* field;  // read back on both sides afterwards
    };
    // Each text fails (or runs) on the server as on SQLite, and the rows read
    // afterwards are the same: a value refused on one side is not stored on
    // the other.
    void SetsAsOnSqlite(const std::vector<Assegnazione>& cases) {
        // One set of rows serves all the cases, so the changes of one case are seen by the next.
        // The order of a list of cases is therefore part of the test.
        TestDataFolder data;
        AddRows(data);
        for (const Assegnazione& c : cases) {
            // The expected number is checked on each side by itself, so two sides failing alike
            // with another error would not pass.
            EXPECT_EQ(ErrorNumber([&] { db::OpenDatabase("ProvaNomi.mdb").Execute(c.sql); }), c.error) << c.sql;
            cat.Own("ProvaNomi.mdb");
            EXPECT_EQ(ServerError(Pg(c.sql), {}), c.error) << c.sql;
            // Read back after failures too: a refused statement must leave the rows as they were,
            // on both sides. The order by Codice makes the two lists comparable position by
            // position.
            const std::string read = std::string("SELECT Codice, ") + c.field + " FROM ProvaNomi ORDER BY Codice";
            EXPECT_EQ(Run(Pg(read), {}, c.field), Sqlite(read, {}, c.field)) << c.sql;
        }
    }
    // "" when the server prepares the text, else its message.
    std::string Prepare(const TraduzionePg& tr) {
        std::vector<Oid> types;
        // Same type numbers as in Legati, except that here there are no values to look at: an
        // unsettled kind stays 0, and the server infers the type itself.
        for (int k : tr.paramKinds) types.push_back(k == 1 ? 25 : k == 2 ? 20 : k == 3 ? 701 : k == 4 ? 1700 : 0);
        // The empty name is the unnamed statement, which each new preparation replaces, so nothing
        // has to be released between texts. Preparing checks names and types against the tables
        // without running anything.
        PGresult* r = PQprepare(conn_, "", tr.sql.c_str(), tr.params, types.data());
        std::string error = PQresultStatus(r) == PGRES_COMMAND_OK ? "" : PQerrorMessage(conn_);
        PQclear(r);
        return error;
    }
    // The values of one field of the rows a text gives, or the rows it changed.
    std::vector<std::string> Run(const TraduzionePg& tr, const db::Params& params, const char* field) {
        const Legati b(tr, params);
        PGresult* r = PQexecParams(conn_, tr.sql.c_str(), static_cast<int>(b.valori.size()), b.tipi.data(),
                                   b.valori.data(), nullptr, nullptr, 0);
        std::vector<std::string> out;
        // A command gives one entry, the number of rows changed, and the field name is not used.
        if (PQresultStatus(r) == PGRES_COMMAND_OK) {
            out.push_back(PQcmdTuples(r));
        } else if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            const int col = PQfnumber(r, ("\"" + std::string(field) + "\"").c_str());  // quoted: letter case kept
            for (int i = 0; i < PQntuples(r); ++i)
                out.push_back(PQgetisnull(r, i, col) ? "Null" : text::FromUtf8(PQgetvalue(r, i, col)));
        } else {
            // The failure is reported and an empty list returned, so the comparison in the caller
            // fails as well and names the Jet text.
            ADD_FAILURE() << tr.sql << "\n" << PQerrorMessage(conn_);
        }
        PQclear(r);
        return out;
    }

    // Null until the setup gets as far as connecting, which TearDown relies on.
    PGconn* conn_ = nullptr;
    std::string prefix_;
    // Already quoted, ready to be put into the DROP command.
    std::vector<std::string> schemas_;
};

TEST_F(JetSqlPgServer, TheProgramsTextsPrepare) {
    for (const char* t : kTesti) EXPECT_EQ(Prepare(Pg(t)), "") << t;
    for (const char* c : kCriteri) {
        const auto [file, table] = TableOf(c);
        // TableOf gives empty names when no table fits; without this stop the text below would
        // have no table name in its FROM.
        ASSERT_FALSE(table.empty()) << c;
        // TableOf leaves behind the file it tried last, and the SELECT has no IN, so the file is
        // set again to the one that belongs to the table.
        cat.Own(file);
        // The criterion is put into a whole SELECT because a bare condition cannot be prepared on
        // its own.
        const TraduzionePg tr = TraduciPg(cat, std::string("SELECT * FROM ") + table + " WHERE " + c, 0, {}, false);
        EXPECT_EQ(Prepare(tr), "") << c;
    }
}

// Comparisons and orders on texts are written as the indexes are built
// (jet.key of the field), so that the server answers a name search from the
// index, not by reading the table.
TEST_F(JetSqlPgServer, TextComparisonsUseTheIndexes) {
    const std::string table = db::detail::QuoteIdentUtf8(cat.SchemaOf("ProvaNomi.mdb")) + ".\"ProvaNomi\"";
    // The index is on the same expression the translator writes. The server uses an expression
    // index only for that expression, so an index on the bare field would not serve a comparison
    // of keys.
    Exec("CREATE INDEX ON " + table + " (jet.key(\"CognomeNome\"), \"_rowid\")");
    // Number first, then the text by its key: this serves the two cases that fix NumeroHotel and
    // look for one or more values of Sigla.
    Exec("CREATE INDEX ON " + table + " (\"NumeroHotel\", jet.key(\"Sigla\"), \"_rowid\")");
    // On a table this small, here even empty, reading it whole would be the cheapest plan. With
    // that discouraged, a Seq Scan in the plan means that no index could be used.
    Exec("SET enable_seqscan = off");
    const struct {
        const char* jet;
        db::Params params;
    } cases[] = {
        {"SELECT * FROM ProvaNomi WHERE CognomeNome >= ? and CognomeNome <= ? ORDER BY CognomeNome", {"D", "DZ"}},
        {"SELECT Codice FROM ProvaNomi WHERE NumeroHotel = ? AND Sigla = ?", {1, "DBL"}},
        {"SELECT * FROM ProvaNomi WHERE Sigla In (?, 'x') AND NumeroHotel = 1", {"DBL"}},
    };
    for (const auto& c : cases) {
        cat.Own("ProvaNomi.mdb");
        const TraduzionePg tr = Pg(c.jet);
        const Legati b(tr, c.params);
        // EXPLAIN without ANALYZE only plans the text; the values are still bound, with the same
        // types as in a real run.
        PGresult* r = PQexecParams(conn_, ("EXPLAIN " + tr.sql).c_str(), static_cast<int>(b.valori.size()),
                                   b.tipi.data(), b.valori.data(), nullptr, nullptr, 0);
        ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(conn_);
        std::string plan;
        // The plan comes as one line of text in each row; joined, they can be searched as a whole.
        for (int i = 0; i < PQntuples(r); ++i) plan += std::string(PQgetvalue(r, i, 0)) + "\n";
        PQclear(r);
        EXPECT_THAT(plan, testing::HasSubstr("Index")) << c.jet;
        EXPECT_THAT(plan, testing::Not(testing::HasSubstr("Seq Scan"))) << c.jet;
    }
}

// The rows of the SQLite tests' cases, on SQLite through the data layer and
// on the server through the translation, are the same.
TEST_F(JetSqlPgServer, SameRowsAsSqlite) {
    TestDataFolder data;
    // Fills the SQLite file in the test folder and the server's table with the same seven rows.
    AddRows(data);
    const auto sqlite = &JetSqlPgServer::Sqlite;
    const struct {
        std::string sql;
        db::Params params;
        // Almost all the cases only need to know which rows were found, and Codice identifies
        // them.
        const char* field = "Codice";
    } cases[] = {
        {"Sigla = ?", {"DBL   "}},
        {"Sigla = ?", {""}},
        {"Sigla = 'À'", {}},
        {"CognomeNome >= ? and CognomeNome <= ?", {"D", std::string("D") + '\xff'}},
        {"CognomeNome >= ? and CognomeNome <= ?", {"D", "DZZZ"}},
        {"Left(Sigla, 1) = 'd' or Sigla <> 'dbl'", {}},
        {"Instr(Note, ?) > 0", {"VISTA"}},
        {"Instr(CognomeNome, ?) > 0", {"´AM"}},
        {"Instr(3, Note, 'sta') = 3", {}},
        {"Right(CognomeNome, 5) = 'mario' or Mid(CognomeNome, 2, 2) = ?", {"Z"}},
        {"Len(Trim(Sigla)) = 0", {}},
        {"LTrim(RTrim(Sigla)) = 'dbl'", {}},
        {"Not IsNull(Note) and Note <> 'x'", {}},
        {"Nz(Note, 'nessuna') = 'NESSUNA'", {}},
        {"Val(Importo) = ?", {0.1}},
        {"Importo > ?", {text::Currency(10)}},
        {"Importo = ?", {text::Currency::FromRaw(100500)}},
        {"Importo BETWEEN 0 AND 1", {}},
        {"CognomeNome Like 'd*'", {}},
        {"CognomeNome Like ?", {"?z*"}},
        {"CognomeNome Like '*[!A-Z]*'", {}},
        {"Note Like '*##'", {}},
        {"CognomeNome Not Like 'd*' and NumeroHotel = 1", {}},
        {"[Nome Campo] = 'a'", {}},
        {"Attivo = True", {}},
        {"Attivo = False and Not Attivo", {}},
        {"Attivo", {}},
        {"Codice Mod 2 = 0", {}},
        {"CognomeNome & '/' & Note = 'D´AMICO/'", {}},
        {"UCase(CognomeNome) = 'D´AMICO' and LCase(CognomeNome) = 'D´AMICO'", {}},
        {"Codice In (1, 3) Or (NumeroHotel = 2 And Sigla Is Not Null)", {}},
        {"IIf(IsNull(Note), 'n', Note) = 'N'", {}},
        {"Sigla In ('dbl', ?)", {"à"}},
        {"Codice = '3' or Sigla = 12", {}},
        {"Codice & 'x' = '2x' or (Codice > 5) = 1", {}},
        {"Note = 'l''oro \\'", {}},
        {"Note = ? and Sigla = 'L''O\\'", {"l'oro \\"}},
        {"CognomeNome Like '*''* \\'", {}},
    };
    for (const auto& c : cases) {
        // The order by Codice fixes the sequence of the rows, so a difference in the lists can
        // only come from the condition.
        const std::string sql = "SELECT * FROM ProvaNomi WHERE " + c.sql + " ORDER BY Codice";
        cat.Own("ProvaNomi.mdb");
        EXPECT_EQ(Run(Pg(sql), c.params, c.field), sqlite(sql, c.params, c.field)) << c.sql;
    }
    // These run in sequence on the same rows. The updates change amounts and notes, the two
    // selects after them read the changed fields, and the last select shows what the DELETE has
    // left. Moving a case changes what the following ones see.
    const struct {
        std::string sql;
        db::Params params;
        const char* field;
    } texts[] = {
        {"SELECT Codice FROM ProvaNomi ORDER BY CognomeNome DESC, Codice", {}, "Codice"},
        {"SELECT Codice FROM ProvaNomi ORDER BY Note, Codice DESC", {}, "Codice"},
        {"SELECT Count(*) AS N FROM ProvaNomi GROUP BY Sigla ORDER BY Sigla", {}, "N"},
        {"SELECT DISTINCT UCase(Trim(Sigla)) AS U FROM ProvaNomi ORDER BY U DESC", {}, "U"},
        {"SELECT NumeroHotel, Sum(Importo) AS S FROM ProvaNomi GROUP BY NumeroHotel ORDER BY NumeroHotel", {}, "S"},
        {"SELECT Max(CognomeNome) AS M FROM ProvaNomi", {}, "M"},
        {"SELECT Count(DISTINCT Sigla) AS N FROM ProvaNomi", {}, "N"},
        {"SELECT Left(Importo, 4) AS L FROM ProvaNomi ORDER BY Codice", {}, "L"},
        {"SELECT CognomeNome & Codice & '/' & Importo AS C FROM ProvaNomi ORDER BY Codice", {}, "C"},
        {"SELECT IIf(Attivo, Val(Note & '7'), Len(Sigla) + 0.5) AS V FROM ProvaNomi ORDER BY Codice", {}, "V"},
        {"SELECT TOP 2 Codice FROM ProvaNomi WHERE NumeroHotel < ? ORDER BY Codice DESC", {3}, "Codice"},
        {"SELECT X.Codice FROM (SELECT Codice, NumeroHotel FROM ProvaNomi WHERE Importo > ?) AS X "
         "WHERE X.NumeroHotel = 1",
         {text::Currency(1)},
         "Codice"},
        {"UPDATE ProvaNomi SET Importo = ?, Note = Note & '!' WHERE NumeroHotel = ?", {"1.234,50", 2}, ""},
        {"UPDATE ProvaNomi SET Importo = Importo + ? WHERE Codice = ?", {text::Currency::FromRaw(1000), 1}, ""},
        {"UPDATE ProvaNomi SET Note = Left(CognomeNome, 3) & '.' WHERE Importo Between ? And ?",
         {text::Currency(0), text::Currency::FromRaw(2000)},
         ""},
        {"SELECT Codice, Note, Importo FROM ProvaNomi ORDER BY Codice", {}, "Note"},
        {"SELECT Codice, Note, Importo FROM ProvaNomi ORDER BY Codice", {}, "Importo"},
        {"DELETE * FROM ProvaNomi WHERE NumeroHotel = ? AND Codice > ?", {1, 3}, ""},
        {"SELECT Codice FROM ProvaNomi", {}, "Codice"},
    };
    for (const auto& t : texts) {
        cat.Own("ProvaNomi.mdb");
        // For an UPDATE or DELETE this is the number of rows changed, and the case has no field
        // name. The adjustments below apply only to the fields that hold amounts or a double.
        std::vector<std::string> server = Run(Pg(t.sql), t.params, t.field);
        // The server reads the raw amounts; the layer shows them scaled.
        if (std::string(t.field) == "S" || std::string(t.field) == "Importo")
            for (std::string& s : server) s = Value(text::Currency::FromRaw(std::stoll(s))).AsString();
        if (std::string(t.field) == "V")  // a double, which the layer shows the Italian way
            for (std::string& s : server) s = Value(std::stod(s)).AsString();
        EXPECT_EQ(server, sqlite(t.sql, t.params, t.field)) << t.sql;
    }
}

// SET computing a value outside an Integer's or a Long's range.
TEST_F(JetSqlPgServer, ComputedSetsOutOfTheFieldsRangeFailAsOnSqlite) {
    // The cases build on each other. The second sets NumeroHotel of row 1 to 32767, and the
    // failing ones after it leave that value in place, so 32767 + 2147450880 gives exactly
    // 2147483647. Row 1 then has a Codice far above 8, and the last case leaves it out; for the
    // others the lowest result is -7 * 4000 = -28000, which an Integer holds.
    SetsAsOnSqlite({
        {"UPDATE ProvaNomi SET NumeroHotel = Codice * 40000", 3349, "NumeroHotel"},
        {"UPDATE ProvaNomi SET NumeroHotel = Codice + 32766 WHERE Codice = 1", 0, "NumeroHotel"},  // 32767
        {"UPDATE ProvaNomi SET NumeroHotel = Codice + 32766 WHERE Codice = 2", 3349, "NumeroHotel"},
        {"UPDATE ProvaNomi SET NumeroHotel = Importo * 100", 3349, "NumeroHotel"},  // 123450
        {"UPDATE ProvaNomi SET Codice = Codice * 4000000000", 3349, "Codice"},
        {"UPDATE ProvaNomi SET Codice = NumeroHotel + 2147483646 WHERE NumeroHotel = 2", 3349, "Codice"},
        {"UPDATE ProvaNomi SET Codice = NumeroHotel + 2147450880 WHERE Codice = 1", 0, "Codice"},  // 2147483647
        {"UPDATE ProvaNomi SET NumeroHotel = -Codice * 4000 WHERE Codice < 8", 0, "NumeroHotel"},
    });
}

// SET computing a text longer than its Text(n) field.
TEST_F(JetSqlPgServer, ComputedTextsLongerThanTheFieldFailAsOnSqlite) {
    // The first text fails as soon as one row becomes too long, and no row may keep a changed
    // value. The second makes at most four characters, ROSSI MARIO giving ROS!, and must pass on
    // both sides.
    SetsAsOnSqlite({
        {"UPDATE ProvaNomi SET Sigla = Sigla & 'XXXXXX'", 3163, "Sigla"},
        {"UPDATE ProvaNomi SET Sigla = Left(CognomeNome, 3) & '!'", 0, "Sigla"},
    });
}

}  // namespace
