// Jet texts as the server reads them: the translator's PostgreSQL text for
// representative texts, the errors it gives, and, with a test server
// (RIVIZIV_TEST_SERVER), the program's texts prepared on the server and a
// few run there against the same rows as on SQLite.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>

#include "platform/db/db.h"
#include "platform/db/jetsql_pg.h"
#include "platform/db/pg_libreria.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

namespace {

using db::FieldType;
using db::Value;
using db::detail::TraduciPg;
using db::detail::TraduzionePg;
using testing::ElementsAre;
using testing::ElementsAreArray;

// The program's table declarations, copied here in short form ("Field:T50",
// T text(n), M memo, I integer, L long, D double, S single, C currency,
// Y yes/no, B byte, G date, A counter) so that the texts below translate
// against the fields they really name, without the subsystems' libraries.
struct Dichiarazione {
    const char* file;
    const char* table;
    const char* fields;
};
const Dichiarazione kProgramma[] = {
    {"TipiCamere.mdb", "TipiCamere",
     "NumeroHotel:I|Sigla:T6|Descrizione:T255|Tipologia:T1|Quantita:I"},
    {"TipiCamere_Macro.mdb", "TipiCamere_MacroN",
     "NumeroHotel:I|Sigla:T6|Descrizione:T255"},
    {"TipiCamere_Macro.mdb", "TipiCamere_Macro",
     "Sigla:T6|TipoCamera:T6"},
    {"Manifestazioni.mdb", "Manifestazioni",
     "NumeroHotel:I|AMC:T8|DescrEstesa:T255"},
    {"Ditta_Intestataria.mdb", "Ditta_Intestataria",
     "NumeroHotel:I|CodiceCliente:L|RagioneSociale:T255"},
    {"Note_Prenotazione.mdb", "Note_Prenotazione",
     "NumeroHotel:I|NumeroPrenotazione:L|Notes:M"},
    {"Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
     "NumeroHotel:I|CodiceCliente:L|NumeroPrenotazione:L|DataCambio:T8|NumeroCameraP:T6|"
     "NumeroCameraD:T6"},
    {"Files_Prenotazione.mdb", "Files_Prenotazione",
     "NumeroHotel:I|NumeroPrenotazione:L|Drive:T255|Directory:M|Files:M"},
    {"Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
     "Stato:T1|NumeroHotel:I|NumeroPrenotazione:L|NomeCliente:T50|DataArrivo:T8|"
     "DataPartenza:T8|Arrangiamento:T6|OraArrivo:T2|NumeroPersone:T2|NumeroCamera:T6|"
     "Note:T100"},
    {"TipiAssegnati.mdb", "TipiClienti",
     "CodiceCliente:L|NumeroHotel:I|NumeroPrenotazione:L|NSegmento:I|Sigla:T6|Descrizione:T50"},
    {"Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett",
     "NumeroHotel:I|NumeroPrenotazione:L|NumeroCamera:T6|DataRif:T8|Testo:T100"},
    {"OfferteSpeciali.mdb", "OfferteSpeciali",
     "NumeroHotel:I|Sigla:T6|Descrizione:T255|Standard:I|DataInizioA:T8|DataFineA:T8|"
     "DataInizio:T8|DataFine:T8|AttivaGGSettimana:I|GGSettimana:T7|SoggiornoMinimo:I|"
     "SoggiornoMinimo2:I|ApplTarif:T255|DopoTotGiorni:I|PerNumeroGiorni:I|ScontoApplicato:D|"
     "Ripetere:I"},
    {"Arrangiamento.mdb", "Arrangiamento",
     "NumeroHotel:I|CodiceCliente:L|NumeroCamera:T255|Calendario:T255|Tariffario:T255|"
     "Arrangiamento:T255|VoceAddebito:L|Descrizione:T255|Quantità:D|ImportoUnitario:C|"
     "ImportoTotale:C|NumeroConto:I|Pacchetto:I|DataInizio:T8|DataFine:T8|OffertaS:T6|"
     "TipoArran:T255"},
    {"Arrangiamenti.mdb", "NomiArrangiamenti",
     "NumeroHotel:I|Sigla:T6|Descrizione:T255|Tipo:T1"},
    {"Arrangiamenti.mdb", "Arrangiamenti",
     "NumeroHotel:I|Sigla:T6|CodiceVoce:L|Descrizione:T255|Quantita:D|Importo:C"},
    {"Arrangiamenti.mdb", "ArrPerTipoCamera",
     "NumeroHotel:I|TipoCamera:T6|SiglaArr:T6"},
    {"Calendari.mdb", "Calendari",
     "NumeroHotel:I|Sigla:T6|Descrizione:T255|Data:T8|SiglaTariffario:T6"},
    {"VociFattura.mdb", "VociFattura",
     "NumeroHotel:I|Codice:L|Descrizione:T255|Importo:C|Reparto:T6|TipoVoce:T1|NConto:I|"
     "Pacchetto:I"},
    {"DitteAbituali.mdb", "DitteAbituali",
     "NumeroHotel:I|Codice:L|RagioneSociale:T255|Indirizzo:T255|Localita:T255|CAP:T255|"
     "Provincia:T255|Nazione:T255|Stato:T255|PartitaIva:T255|CodiceFiscale:T255|"
     "Telefono1:T255|Telefono2:T255|Telefono3:T255|Fax:T255|Etichetta:T255|Tariffario:T6|"
     "Arrangiamento:T255|Sconto:T255|Lingua:T255|TipoDitta:T255|Interlocutore:T255|"
     "DataUltimoArrivo:T255|DataInserimento:T255|Commento:T255|TipoFatturazione:T255|"
     "TipoPagamento:T255|TipoSaldo:T255|Commissione:T255|CommissioneR:D|Imp_Lordo:T255|"
     "PercIva:T255|CodiceCOGE:T255|Calendario:T255|CodicePA:T255|Email:T255|EmailPEC:T255|"
     "SPPA:T255|CodScaCap:T6|Selezionato:T255|PFisica:T255|Cognome:T255|Nome:T255"},
    {"AgenzieAbituali.mdb", "AgenzieAbituali",
     "NumeroHotel:I|Codice:L|RagioneSociale:T255|Indirizzo:T255|Localita:T255|CAP:T255|"
     "Provincia:T255|Nazione:T255|Lingua:T255|PartitaIva:T255|CodiceFiscale:T255|"
     "Telefono1:T255|Telefono2:T255|Telefono3:T255|Fax:T255|DataContratto:T255|Commissione:D|"
     "TipoAgenzia:T255|Interlocutore:T255|TipoFatturazione:T255|TipoPagamento:T255|"
     "TipoSaldo:T255|Tariffario:T255|DataUltimoArrivo:T255|DataInserimento:T255|Email:T255"},
    {"Fatture.mdb", "DatiFattura",
     "NumeroHotel:I|TipoDocumento:T2|NumeroDocumento:L|DataEmissione:T8|CodiceDitta:L|"
     "NomeDitta:T255|Indirizzo:T255|CAP:T255|Località:T255|Provincia:T255|Stato:T255|"
     "PIva:T255|CFiscale:T255|Totale:C"},
    {"Sospesi.mdb", "Sospesi",
     "NumeroHotel:I|CodiceDitta:L|DataEmissione:T8|NumeroDocumento:L|Importo:C"},
    {"Scadenze.mdb", "FormePagamento",
     "NumeroHotel:I|Sigla:T6|Descrizione:T255"},
    {"Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
     "NumeroHotel:I|NumeroPrenotazione:L|IdUser:T255|DataRegistrazione:T8|OraRegistrazione:T4|"
     "DataModifica:T8|Operatore:T1|NomeCliente:T255|CodiceCliente:L|Ditta:T255|CodiceDitta:L|"
     "Agenzia:T255|CodiceAgenzia:L|Agente:T255|CodiceAgente:L|Indirizzo:T255|CAP:T255|"
     "Località:T255|Provincia:T255|Telefono:T255|Telefono2:T255|CartaCredito:T255|"
     "Referente:T255|EMail:T255|ContoExtra:L|TipoDoc1:T255|NumeDoc1:T255|DataDoc1:T8|"
     "ImpoDoc1:C|TipoDoc2:T255|NumeDoc2:T255|DataDoc2:T8|ImpoDoc2:C|TipoDoc3:T255|"
     "NumeDoc3:T255|DataDoc3:T8|ImpoDoc3:C|Calendario:T255|Listino:T255|Trattamento:T255|"
     "NumeroPersone:L|OraArrivo:L|TimeLimit:L|CodiceAllotment:L|TipoPrenotazione:T1|"
     "Commento:M|NVoucher:T255|Preventivo:L|Stato:T255|Nazione:T255|OffertaS:T255|"
     "TipoCliente:T255|Pagamento:T255|CodScaCap:T255|DataScadenza:T8|Prezzo:C"},
    {"Camere_Prenotazione.mdb", "Camere_Prenotazione",
     "NumeroHotel:I|NumeroPrenotazione:L|DataRegistrazione:T8|OraRegistrazione:T4|"
     "DataModifica:T8|DataArrivo:T8|DataPartenza:T8|TipoPrenotazione:T1|TipoCamera:T6|"
     "TipoCameraOrig:T6|QuantitàCamere:L|NumeroCamera:T6|Trattamento:T6|NumeroPersone:L|"
     "Prezzo:C|Totale:C|GiorniTariffa:L|Note:T100|Preferenze:T100|CodiceAllotment:L|"
     "OffertaS:T6|Food:L|Beverage:L|Allestimento:T6"},
    {"RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione",
     "NumeroHotel:I|NumeroPrenotazione:L|NumeroCamera:T6|TipoCameraPre:T6|TipoCameraAll:T6"},
    {"Voucher_Prenotazione.mdb", "Voucher_Prenotazione",
     "NumeroHotel:I|NumeroPrenotazione:L|CodiceCliente:L|CodiceDitta:L|TipoDitta:T1|"
     "NVoucher:T255|Totale:C|Pagato:C|DaPagare:C|TipoDocumento:T255|NDocumento:L|Contatore:L|"
     "DataEmissione:T8|DataPagamento:T8"},
    {"Contatori.mdb", "Contatori",
     "NumeroHotel:I|Clienti:L|Ditte:L|Agenzie:L|SchedeNotifica:L|IstatC60:L|RegistroArrivi:L|"
     "ClientiCasa:L|PrenotazioniHotel:L|PrenotazioniSale:L|PrenotazioniRisto:L|LungPagComp:L|"
     "LungPagNoComp:L|VarBook:L|ClientiExt:L|ClientiIndesiderati:L|Preventivi:L"},
    {"Note_Prenotazione.mdb", "Modalita_Prenotazione",
     "NumeroHotel:I|NumeroPrenotazione:L|Modalita:T255"},
    {"Storico.mdb", "Storico",
     "NumeroHotel:I|DataOp:T8|OraOp:T4|TipoOp:T2|Operatore:T255|Operazione:T100|"
     "NumeroPrenotazione:L|Note:M"},
    {"AnagraficaHotels.mdb", "AnagraficaHotels",
     "Numero:I|RagioneSociale:T255|CodiceAssistenza:T255"},
    {"PrepaCam.mdb", "PrepaCam",
     "NumeroHotel:I|Sigla:T255|Descrizione:T255"},
    {"ModoPagamento.mdb", "ModoPagamento",
     "NumeroHotel:I|Sigla:T255|Descrizione:T255"},
    {"CodIns.mdb", "CodIns",
     "NomeFrm:T255|TitoloFrm:T255|Codice:T255"},
    {"Ripristino.mdb", "Modifiche",
     "Id:A|Operazione:T50|Postazione:L|Processo:L|Inizio:T14|NumeroHotel:I|NumeroNuovo:L|"
     "Copia:M|Periodi:M"},
    {"ClientiAbituali.mdb", "ClientiAbituali",
     "NumeroHotel:I|Codice:L|CognomeNome:T255|Indirizzo:T255|Localita:T255|CAP:T255|"
     "Provincia:T255|Nazione:T255|LuogoNascita:T255|DataNascita:T255|Sesso:T255|"
     "TipoDocumento:T255|NumeroDocumento:T255|AutoritaRilascioDocumento:T255|"
     "DataRilascioDocumento:T255|Telefono1:T255|Telefono2:T255|Fax:T255|Tariffario:T255|"
     "Arrangiamento:T255|Prezzo:D|Sconto:D|Camera:T255|TipoCliente:T255|Etichetta:T255|"
     "Lingua:T255|CapoFamiglia:T255|Accompagnatore:T255|DittaAbituale:L|DataUltimoArrivo:T255|"
     "DataInserimento:T255|Commento:T255|TipoFatturazione:T255|TipoPagamento:T255|"
     "TipoSaldo:T255|Stato:T255|DataMailing:T255|AgenziaAbituale:L|Email:T255|"
     "ConsensoPrivacy:T255|ConsensoPrivacyMail:T255|ConsensoPrivacyStor:T255"},
    {"Note_Abituali.mdb", "Note_Abituali",
     "NumeroHotel:I|Tipo:I|CodiceCliente:L|NumeroNota:L|Urgente:I|Nota:T255"},
    {"ScoRep_Abituali.mdb", "ScoRepAbi",
     "NumeroHotel:I|CodiceCliente:L|Reparto:T6|Sconto:D"},
    {"Reparti.mdb", "Reparti",
     "NumeroHotel:I|Sigla:T6|Descrizione:T255"},
    {"Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
     "NumeroHotel:I|NumeroPrenotazione:L|CodiceCliente:I|NumeroConto:I|DataScadenza:T8|"
     "Importo:C|DataRicevimento:T8|ImportoRicevuto:C|TipoPagamento:T255|NoteCaparra:T100|"
     "NumeroCamera:T255"},
    {"ScadCaparre.mdb", "ScadCaparre",
     "NumeroHotel:I|Sigla:T6|Descrizione:T255|Base:T255|NScadenze:I|Tipo:T255|Valore:T255"},
    {"Registro_Acconti.mdb", "Registro_Acconti",
     "NumeroHotel:I|Codice:T255|TipoDocumento:T255|NDocumento:L|DataEmissione:T8|Totale:C"},
    {"ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
     "NumeroHotel:I|NumeroPrenotazione:L|NumeroCliente:I|NomeCliente:T255|TipoCamera:T255|"
     "NumeroCamera:T255|InsiemeA:I|Provincia:T255|Stato:T255|Residenza:T255|Nazione:T255|"
     "DataNascita:T255|LuogoNascita:T255|Sesso:T255|TipoDocumento:T255|NumeroDocumento:T255|"
     "AutoritaRilascioDocumento:T255|DataRilascioDocumento:T255"},
    {"ARGB_Prenotazione.mdb", "ARGB_Prenotazione",
     "NumeroHotel:I|NumeroPrenotazione:L|TipoCamera:T255|NumeroCamera:T255|CodiceCliente:L|"
     "Adulti:D|Ragazzi:D|Bambini:D|Gratis:D"},
    {"PPasti.mdb", "PPasti",
     "NumeroHotel:I|Tipo:T1|NumeroPrenotazione:L|CodiceCliente:L|DataRif:T8|Colazione:D|"
     "Pranzo:D|Cena:D|PacketLunch:D|Adulti:D|Ragazzi:D|Bambini:D|Gratis:D"},
    {"Disponibilita.mdb", "Monitor",
     "NumeroHotel:I|AMC:T20|Uso:T31|Codice:T155|Cliente:T93|Red:T93|Green:T93|Blue:T93"},
    {"Disponibilita.mdb", "DisponibilitàTipi",
     "NumeroHotel:I|AMT:T20|Libere:T155|Occupate:T155|Confermate:T155|Opzionate:T155|"
     "Allotment:T155"},
    {"Allotments.mdb", "Riserva",
     "NumeroHotel:I|NumeroPrenotazione:L|TipoDitta:T1|CodiceDitta:L|TipoCamere:T6|"
     "DataAllotments:T8|NumeroCamera:T6|TotaleCamere:L|CamereUtilizzate:L|"
     "CamereNonUtilizzate:L|Scaduto:T1"},
    {"Generico1.mdb", "Camere_Riserva",
     "CodiceAllotments:L|NumeroCamera:T6|DataInizio:T8|DataFine:T8"},
    {"Generico.mdb", "Camere_Inagibili",
     "NumeroHotel:I|NumeroCamera:T6|DataInizio:T8|DataFine:T8|Note:T255"},
    {"Scheda_Cliente.mdb", "Scheda_Cliente",
     "NumeroHotel:I|NumeroProgressivo:L|NumeroComponente:L|NumeroPrenotazione:L|"
     "NumeroCamera:T6|NomeCliente:T255|DataArrivo:T8|DataPartenza:T8|Partito:T1|"
     "Preferenze:T255|CodiceAgenzia:L"},
    {"NumeriCamere.mdb", "NumeriCamere",
     "NumeroHotel:I|NumeroCamera:T6|TipoCamera:T6|PostiLetto:I|Agibile:T1|Attributi:T255"},
    {"Stampanti.mdb", "Stampanti",
     "Numero:L|NumeroHotel:I|Destinazione:T255|Linea:T255|TipoStampa:T255"},
    {"Stampanti.mdb", "SetStampa",
     "TipoStampa:L|Compresso:T255|Grassetto:T255|Corsivo:T255|Sottolineato:T255"},
    {"Preventivi.mdb", "NomiPreventivi",
     "NumeroHotel:I|Progressivo:L|Descrizione:T30|NumeroPrenotazione:L"},
    {"Preventivi.mdb", "Preventivi",
     "NumeroHotel:I|Progressivo:L|DataRiferimento:T8|TipoCamera:T6|NumeroCamera:T6|"
     "NumeroPersone:T3|Calendario:T255|Tariffario:T255|Arrangiamento:T6|Descrizione:T19|"
     "Quantità:T2|Importo:T255"},
    {"AnagraficaPreventivi.mdb", "AnagraficaPreventivi",
     "NumeroHotel:I|Preventivo:L|NomeCliente:T255|Indirizzo:T255|CAP:T255|Città:T255|"
     "Provincia:T255|Nazione:T255|Telefono:T255|Fax:T255|E-Mail:T255|PartitaIVA:T255|"
     "CodiceFiscale:T255|Note:M"},
    {"Prezzi_Vendita.mdb", "Prezzi_Vendita",
     "NumeroHotel:I|DataRiferimento:T8|TipoCamera:T6|NumeroCamera:T6|Arrangiamento:T6|"
     "NumeroPersone:L|NumeroNotti:L|Occupazione:D|DopoOre:I|PrezzoBase:C|PrezzoMinimo:C"},
    {"Occupazione.mdb", "Occupazione",
     "NumeroHotel:I|DataRiferimento:T8|Occupazione:D"},
    {"SupplCamere.mdb", "SupplCamere",
     "NumeroHotel:I|NumeroCamera:T255|Codice:L|Descrizione:T255"},
    {"ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
     "NumeroHotel:I|Preventivo:L|NumeroPrenotazione:L|CodiceCliente:L|Sigla:T6|CodiceVoce:L|"
     "Descrizione:T255|Quantita:D|Pacchetto:L"},
    {"CodiciVari.mdb", "CodiciVari",
     "NumeroHotel:I|Tipo:I|Sigla:T6|Descrizione:T40|CAP:T8|Provincia:T3|Regione:T3|Nazione:T5"},
    {"Colori.mdb", "Colori",
     "NumeroHotel:I|Tipo:T5|Utente:T255|Codice:L|Rosso:I|Verde:I|Blu:I"},
    {"Tariffari.mdb", "NomiTariffari",
     "NumeroHotel:I|Sigla:T6|Descrizione:T255"},
    {"Tariffari.mdb", "Tariffari",
     "NumeroHotel:I|Sigla:T6|CodiceVoce:L|Importo:C|Descrizione:T255|VocePrincipale:L|"
     "VariazionePercentuale:I|VariazioneImporto:C"},
    {"RifOfferteS.mdb", "RifOfferteS",
     "NumeroHotel:I|Tipo:I|CodiceDitta:L|SiglaListino:T6|Sigla:T6|Descrizione:T255"},
};

// Texts the program sends, as written in its sources.
const char* const kTesti[] = {
    "DELETE FROM ARGB_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
    "DELETE FROM ARGB_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = 0",
    "DELETE FROM Arrangiamenti WHERE CodiceVoce = 70000",
    "DELETE FROM Arrangiamento WHERE CodiceCliente = 7",
    "DELETE FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? AND NumeroCamera = ?",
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

FieldType Tipo(std::string_view code) {
    const int n = code.size() > 1 ? std::stoi(std::string(code.substr(1))) : 0;
    switch (code[0]) {
    case 'T': return db::Text(n);
    case 'M': return db::Memo;
    case 'I': return db::Integer;
    case 'L': return db::Long;
    case 'D': return db::Double;
    case 'S': return db::Single;
    case 'C': return db::Currency;
    case 'Y': return db::YesNo;
    case 'B': return db::Byte;
    case 'G': return db::Date;
    case 'A': return db::Counter;
    }
    return {};
}

// The catalog as the server backend would give it: every table of the files
// added, schemas named prefix + the file folded to lower case.
class Catalogo : public db::detail::ContestoPg {
public:
    explicit Catalogo(std::string prefix = "t_") : prefix_(std::move(prefix)) {}
    void Prefix(std::string prefix) { prefix_ = std::move(prefix); }

    void Add(std::string file, std::string table, std::vector<std::pair<std::string, FieldType>> fields) {
        auto info = std::make_unique<db::detail::TableInfo>();
        info->name = table;
        info->schema = SchemaOf(file);
        for (auto& [name, type] : fields) info->columns.push_back({name, type});
        tables_.push_back({std::move(file), std::move(info)});
    }
    void AddProgram() {
        for (const Dichiarazione& d : kProgramma) {
            std::vector<std::pair<std::string, FieldType>> fields;
            std::string elenco = d.fields;
            for (size_t b = 0; b < elenco.size();) {
                size_t e = elenco.find('|', b);
                if (e == std::string::npos) e = elenco.size();
                const std::string f = elenco.substr(b, e - b);
                const size_t colon = f.rfind(':');
                fields.emplace_back(f.substr(0, colon), Tipo(f.substr(colon + 1)));
                b = e + 1;
            }
            Add(d.file, d.table, std::move(fields));
        }
    }
    // Marks a field of the key.
    void Key(std::string_view table, std::string_view field) {
        for (auto& t : tables_)
            if (text::EqualsNoCase(t.info->name, table)) t.info->columns[static_cast<size_t>(t.info->Find(field))].pk = true;
    }
    // The file a text without IN belongs to.
    void Own(std::string file) { own_ = std::move(file); }
    // The file of the table, for texts whose file the test does not know.
    std::string FileOf(std::string_view table) const {
        for (const auto& t : tables_)
            if (text::EqualsNoCase(t.info->name, table)) return t.file;
        return {};
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& t : tables_)
            if (std::find(out.begin(), out.end(), t.file) == out.end()) out.push_back(t.file);
        return out;
    }
    const std::vector<const db::detail::TableInfo*> TablesOf(std::string_view file) const {
        std::vector<const db::detail::TableInfo*> out;
        for (const auto& t : tables_)
            if (text::EqualsNoCase(t.file, file)) out.push_back(t.info.get());
        return out;
    }
    const db::detail::TableInfo* Find(std::string_view table) const {
        for (const auto& t : tables_)
            if (text::EqualsNoCase(t.info->name, table)) return t.info.get();
        return nullptr;
    }
    std::string SchemaOf(std::string_view file) const { return text::ToUtf8(prefix_ + db::detail::Fold(file)); }

    std::string Schema(std::string_view file) override {
        const std::string f = file.empty() ? own_ : std::string(file);
        const std::vector<std::string> files = Files();
        if (std::none_of(files.begin(), files.end(), [&](const std::string& x) { return text::EqualsNoCase(x, f); }))
            throw db::Error(3024, "File " + f + " non trovato.");
        return SchemaOf(f);
    }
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
    std::vector<Entry> tables_;
};

// The table of the SQLite tests, on both sides.
const std::vector<std::pair<std::string, FieldType>> kCampiNomi = {
    {"NumeroHotel", db::Integer}, {"Codice", db::Long},    {"CognomeNome", db::Text(50)}, {"Sigla", db::Text(6)},
    {"Importo", db::Currency},    {"Note", db::Text(50)},  {"Nome Campo", db::Text(10)},  {"Attivo", db::YesNo}};
const db::TableDecl kNomi{db::Table{"ProvaNomiPg.mdb", "ProvaNomi",
                                    {{"NumeroHotel", db::Integer},
                                     {"Codice", db::Long},
                                     {"CognomeNome", db::Text(50)},
                                     {"Sigla", db::Text(6)},
                                     {"Importo", db::Currency},
                                     {"Note", db::Text(50)},
                                     {"Nome Campo", db::Text(10)},
                                     {"Attivo", db::YesNo}},
                                    db::PrimaryKey{"NumeroHotel", "Codice"},
                                    {db::Index{"Nome", {"CognomeNome"}}}}};

// The file of the first table a text names.
std::string FileOfText(const Catalogo& cat, std::string_view jet) {
    static const std::regex table(R"((?:FROM|UPDATE)\s+\[?([^\s\]]+))", std::regex::icase);
    std::cmatch m;
    const std::string s(jet);
    if (!std::regex_search(s.c_str(), m, table)) return {};
    return cat.FileOf(m[1].str());
}


// ---------------------------------------------------------------- translation

const std::vector<std::pair<std::string, FieldType>> kCampiTipi = {
    {"NumeroHotel", db::Integer}, {"Sigla", db::Text(6)}, {"Tipologia", db::Text(1)}, {"Prezzo", db::Double}};

class JetSqlPg : public testing::Test {
protected:
    void SetUp() override {
        cat.Add("ProvaNomi.mdb", "ProvaNomi", kCampiNomi);
        cat.Add("ProvaNomi.mdb", "ProvaTipi", kCampiTipi);
        cat.Add("ProvaNomi.mdb", "ProvaContatore", {{"Id", db::Counter}, {"Nome", db::Text(10)}});
        cat.Key("ProvaContatore", "Id");
        cat.AddProgram();
    }
    // A text of its table's file; a criterion of ProvaNomi.
    TraduzionePg Pg(std::string_view jet, bool criterion = false, int first = 0) {
        const std::string file = criterion ? "ProvaNomi.mdb" : FileOfText(cat, jet);
        cat.Own(file.empty() ? "ProvaNomi.mdb" : file);
        std::vector<const db::detail::TableInfo*> context;
        if (criterion) context.push_back(cat.Find("ProvaNomi"));
        return TraduciPg(cat, jet, first, context, criterion);
    }
    // A table of the program whose fields the criterion names ("" when none).
    std::string TableOf(std::string_view criterion) {
        for (const Dichiarazione& d : kProgramma) {
            cat.Own(d.file);
            try {
                TraduciPg(cat, criterion, 0, {cat.Tabella(d.file, d.table)}, true);
                return d.table;
            } catch (const db::Error&) {
            }
        }
        return {};
    }
    Catalogo cat;
};

// Criteria of ProvaNomi: texts compare by their Jet key, numbers as numbers,
// integers are tested as conditions, each parameter typed by its place.
TEST_F(JetSqlPg, Criteria) {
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
        {"ProvaNomi!Codice - -1 > Abs(?)", R"("ProvaNomi"."Codice" - -1 > abs($1))", {3}},
        {"Codice In (Select NumeroHotel From ProvaTipi Where Sigla = ProvaNomi.Sigla)",
         R"("Codice" IN (SELECT "NumeroHotel" FROM "t_provanomi.mdb"."ProvaTipi" WHERE jet.key("Sigla") = )"
         R"(jet.key("ProvaNomi"."Sigla")))",
         {}},
    };
    for (const auto& c : cases) {
        const TraduzionePg tr = Pg(c.jet, true);
        EXPECT_EQ(tr.sql, c.pg) << c.jet;
        EXPECT_THAT(tr.paramKinds, ElementsAreArray(c.kinds)) << c.jet;
        EXPECT_EQ(tr.params, static_cast<int>(c.kinds.size())) << c.jet;
    }
    // A criterion added to a text with parameters of its own numbers on from them.
    const TraduzionePg tr = Pg("Sigla = ? and Codice = ?", true, 2);
    EXPECT_EQ(tr.sql, R"(jet.key("Sigla") = jet.key($3) AND "Codice" = $4)");
    EXPECT_THAT(tr.paramKinds, ElementsAre(1, 2));
}

TEST_F(JetSqlPg, SelectTexts) {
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
        {"SELECT Id FROM Modifiche ORDER BY Id DESC",
         R"(SELECT "Id" FROM "t_ripristino.mdb"."Modifiche" ORDER BY "Id" DESC NULLS LAST, "_rowid")"},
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
    for (const auto& c : cases) EXPECT_EQ(Pg(c.jet).sql, c.pg) << c.jet;
    // A Counter that is the whole key is the row's identity itself.
    EXPECT_EQ(Pg("SELECT TOP 1 Nome FROM ProvaContatore").sql,
              R"(SELECT "Nome" FROM "t_provanomi.mdb"."ProvaContatore" ORDER BY "Id" LIMIT 1)");
}

// A simple SELECT gives the recordset its pieces: the ordering keys as they
// compare (a text by its key), the declared columns for `*`.
TEST_F(JetSqlPg, SimpleSelectPieces) {
    TraduzionePg tr = Pg("SELECT * FROM ProvaNomi AS P WHERE P.Codice > ? ORDER BY P.CognomeNome, Codice DESC, Importo");
    EXPECT_TRUE(tr.simple);
    EXPECT_EQ(tr.table, cat.Find("ProvaNomi"));
    EXPECT_EQ(tr.list, R"("NumeroHotel", "Codice", "CognomeNome", "Sigla", "Importo", "Note", "Nome Campo", "Attivo")");
    EXPECT_EQ(tr.from, R"("t_provanomi.mdb"."ProvaNomi" "P")");
    EXPECT_EQ(tr.where, R"("P"."Codice" > $1)");
    EXPECT_THAT(tr.keys, ElementsAre(R"(jet.key("P"."CognomeNome"))", R"("Codice")", R"("Importo")"));
    EXPECT_THAT(tr.desc, ElementsAre(false, true, false));
    EXPECT_THAT(tr.paramKinds, ElementsAre(2));
    ASSERT_EQ(tr.colonne.size(), 8u);
    EXPECT_EQ(tr.colonne[4], std::make_pair(std::string("Importo"), db::Currency));
    EXPECT_EQ(tr.colonne[2], std::make_pair(std::string("CognomeNome"), db::Text(50)));

    for (const char* notSimple :
         {"SELECT Codice FROM ProvaNomi GROUP BY Codice", "SELECT DISTINCT Codice FROM ProvaNomi",
          "SELECT TOP 1 Codice FROM ProvaNomi", "SELECT Count(*) FROM ProvaNomi",
          "SELECT * FROM ProvaNomi ORDER BY Left(Sigla, 1)", "SELECT * FROM ProvaNomi, ProvaTipi",
          "SELECT * FROM (SELECT * FROM ProvaNomi) AS X"})
        EXPECT_FALSE(Pg(notSimple).simple) << notSimple;

    tr = Pg("SELECT NumeroHotel, Sum(Importo) AS Totale, Min(Importo), Sum(Codice) FROM ProvaNomi GROUP BY NumeroHotel");
    EXPECT_THAT(tr.currencyOutputs, ElementsAre("Totale", "MinOfImporto"));
    EXPECT_EQ(tr.colonne[1].second, db::Currency);
    EXPECT_EQ(tr.colonne[3].second, db::Long);
}

// SET: a literal is converted here as Jet converts it into the field; a
// parameter is left to the caller to convert; an expression is cast to the
// field's storage and marked when Jet's checks did not run on it.
TEST_F(JetSqlPg, UpdateAssignments) {
    TraduzionePg tr = Pg("UPDATE ProvaNomi SET Importo = ?, Note = Note & '!', Sigla = 'X', Codice = '1.234', "
                         "Attivo = Codice > 3, NumeroHotel = Codice * 2 WHERE Sigla = ?");
    EXPECT_EQ(tr.sql, R"(UPDATE "t_provanomi.mdb"."ProvaNomi" SET "Importo" = $1, "Note" = jet.cat("Note", '!'), )"
                      R"("Sigla" = 'X', "Codice" = 1234, "Attivo" = -("Codice" > 3)::integer, "NumeroHotel" = "Codice" * 2 )"
                      R"(WHERE jet.key("Sigla") = jet.key($2))");
    EXPECT_EQ(tr.where, R"(jet.key("Sigla") = jet.key($2))");
    EXPECT_EQ(tr.from, R"("t_provanomi.mdb"."ProvaNomi")");
    EXPECT_EQ(tr.table, cat.Find("ProvaNomi"));
    EXPECT_THAT(tr.paramKinds, ElementsAre(db::detail::kIntero, db::detail::kTesto));  // Currency bound as stored
    ASSERT_EQ(tr.assegnazioni.size(), 6u);
    const struct {
        const char* field;
        int param;
        bool unchecked;
    } expected[] = {{"Importo", 1, false}, {"Note", 0, true},    {"Sigla", 0, false},
                    {"Codice", 0, false},  {"Attivo", 0, false}, {"NumeroHotel", 0, true}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(tr.assegnazioni[i].campo.name, expected[i].field);
        EXPECT_EQ(tr.assegnazioni[i].parametro, expected[i].param) << expected[i].field;
        EXPECT_EQ(tr.assegnazioni[i].daVerificare, expected[i].unchecked) << expected[i].field;
    }

    tr = Pg("UPDATE ProvaNomi SET Importo = Importo + ?, Note = Null WHERE Codice = ?");
    EXPECT_EQ(tr.sql, R"(UPDATE "t_provanomi.mdb"."ProvaNomi" SET "Importo" = round((("Importo" / 10000.0) + $1) * 10000)::bigint, )"
                      R"("Note" = NULL WHERE "Codice" = $2)");
    EXPECT_THAT(tr.paramKinds, ElementsAre(db::detail::kValuta, db::detail::kIntero));
    EXPECT_EQ(Pg("UPDATE ProvaTipi SET Prezzo = '1,5', Sigla = 7").sql,
              R"(UPDATE "t_provanomi.mdb"."ProvaTipi" SET "Prezzo" = '1.5'::double precision, "Sigla" = '7')");
    EXPECT_EQ(Pg("DELETE * FROM ProvaNomi WHERE NumeroHotel = ?").sql,
              R"(DELETE FROM "t_provanomi.mdb"."ProvaNomi" WHERE "NumeroHotel" = $1)");
}

TEST_F(JetSqlPg, FaultyTextsGiveTheJetErrors) {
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
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorNumber([&] { Pg(c.jet); }), c.error) << c.jet;
    EXPECT_EQ(ErrorNumber([&] { Pg("Colore = ?", true); }), 3061);
}

// Every text the program sends, and every criterion it gives Find, translates.
TEST_F(JetSqlPg, TheProgramsTextsTranslate) {
    for (const char* t : kTesti) EXPECT_EQ(ErrorNumber([&] { Pg(t); }), 0) << t;
    for (const char* c : kCriteri) EXPECT_FALSE(TableOf(c).empty()) << c;
}

// ---------------------------------------------------------------- on the server

// Values bound in text form, as the session binds them: the type from the
// kind the text expects, else from the value.
struct Legati {
    std::vector<std::string> testi;
    std::vector<Oid> tipi;
    std::vector<const char*> valori;

    Legati(const TraduzionePg& tr, const db::Params& params) {
        testi.resize(params.size());
        tipi.resize(params.size());
        std::vector<bool> nulls(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            Value v = params[i];
            int kind = i < tr.paramKinds.size() ? tr.paramKinds[i] : 0;
            for (const auto& a : tr.assegnazioni)
                if (a.parametro == static_cast<int>(i) + 1) {
                    v = db::detail::ConvertForField(v, a.campo.type, a.campo.name);
                    if (v.GetType() == Value::Type::Currency) v = Value(v.AsCurrency().Raw());
                }
            if (kind == 0)
                kind = v.IsText() ? 1 : v.GetType() == Value::Type::Long ? 2 : v.GetType() == Value::Type::Double ? 3 : 4;
            tipi[i] = kind == 1 ? 25 : kind == 2 ? 20 : kind == 3 ? 701 : 1700;
            nulls[i] = v.IsNull();
            switch (kind) {
            case 1: testi[i] = text::ToUtf8(v.AsString()); break;
            case 2: testi[i] = std::to_string(v.AsLong()); break;
            default:
                if (v.GetType() == Value::Type::Currency) {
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
        for (size_t i = 0; i < params.size(); ++i) valori.push_back(nulls[i] ? nullptr : testi[i].c_str());
    }
};

// The test server with a schema prefix of this test's own, the library of
// schema "jet" installed, and the tables of the catalog created (base types,
// the row identity), dropped at the end.
class JetSqlPgServer : public JetSqlPg {
protected:
    void SetUp() override {
        const char* server = std::getenv("RIVIZIV_TEST_SERVER");
        if (!server || !*server) GTEST_SKIP() << "RIVIZIV_TEST_SERVER non impostata";
        static int counter = 0;
        prefix_ = "t" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_";
        cat.Prefix(prefix_);
        JetSqlPg::SetUp();
        conn_ = PQconnectdb(server);
        ASSERT_EQ(PQstatus(conn_), CONNECTION_OK) << PQerrorMessage(conn_);
        Exec("SET client_encoding = 'UTF8'");
        Exec("SET client_min_messages = warning");
        db::pg::InstallaLibreria(conn_);
        for (const std::string& file : cat.Files()) {
            const std::string schema = db::detail::QuoteIdentUtf8(cat.SchemaOf(file));
            Exec("CREATE SCHEMA " + schema);
            schemas_.push_back(schema);
            for (const db::detail::TableInfo* t : cat.TablesOf(file)) {
                std::string sql = "CREATE TABLE " + schema + "." + db::detail::QuoteIdent(t->name) +
                                  " (\"_rowid\" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
                for (const auto& c : t->columns) {
                    const db::Kind k = c.type.kind;
                    const bool textual = k == db::Kind::Text || k == db::Kind::Memo || k == db::Kind::Date;
                    const bool real = k == db::Kind::Single || k == db::Kind::Double;
                    sql += ", " + db::detail::QuoteIdent(c.name) + (textual ? " text" : real ? " double precision" : " bigint");
                }
                Exec(sql + ")");
            }
        }
    }
    void TearDown() override {
        if (!conn_) return;
        for (const std::string& s : schemas_) Exec("DROP SCHEMA IF EXISTS " + s + " CASCADE");
        PQfinish(conn_);
    }
    void Exec(const std::string& sql) {
        PGresult* r = PQexec(conn_, sql.c_str());
        const ExecStatusType st = PQresultStatus(r);
        EXPECT_TRUE(st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) << sql << "\n" << PQerrorMessage(conn_);
        PQclear(r);
    }
    // "" when the server prepares the text, else its message.
    std::string Prepare(const TraduzionePg& tr) {
        std::vector<Oid> types;
        for (int k : tr.paramKinds) types.push_back(k == 1 ? 25 : k == 2 ? 20 : k == 3 ? 701 : k == 4 ? 1700 : 0);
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
        if (PQresultStatus(r) == PGRES_COMMAND_OK) {
            out.push_back(PQcmdTuples(r));
        } else if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            const int col = PQfnumber(r, ("\"" + std::string(field) + "\"").c_str());  // quoted: letter case kept
            for (int i = 0; i < PQntuples(r); ++i)
                out.push_back(PQgetisnull(r, i, col) ? "Null" : text::FromUtf8(PQgetvalue(r, i, col)));
        } else {
            ADD_FAILURE() << tr.sql << "\n" << PQerrorMessage(conn_);
        }
        PQclear(r);
        return out;
    }

    PGconn* conn_ = nullptr;
    std::string prefix_;
    std::vector<std::string> schemas_;
};

TEST_F(JetSqlPgServer, TheProgramsTextsPrepare) {
    for (const char* t : kTesti) EXPECT_EQ(Prepare(Pg(t)), "") << t;
    for (const char* c : kCriteri) {
        const std::string table = TableOf(c);
        ASSERT_FALSE(table.empty()) << c;
        cat.Own(cat.FileOf(table));
        EXPECT_EQ(Prepare(Pg(std::string("SELECT * FROM ") + table + " WHERE " + c)), "") << c;
    }
}

// Comparisons and orders on texts are written as the indexes are built
// (jet.key of the field), so that the server answers a name search from the
// index, not by reading the table.
TEST_F(JetSqlPgServer, TextComparisonsUseTheIndexes) {
    const std::string table = db::detail::QuoteIdentUtf8(cat.SchemaOf("ProvaNomi.mdb")) + ".\"ProvaNomi\"";
    Exec("CREATE INDEX ON " + table + " (jet.key(\"CognomeNome\"), \"_rowid\")");
    Exec("CREATE INDEX ON " + table + " (\"NumeroHotel\", jet.key(\"Sigla\"), \"_rowid\")");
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
        PGresult* r = PQexecParams(conn_, ("EXPLAIN " + tr.sql).c_str(), static_cast<int>(b.valori.size()),
                                   b.tipi.data(), b.valori.data(), nullptr, nullptr, 0);
        ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(conn_);
        std::string plan;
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
    };
    const std::string table = db::detail::QuoteIdentUtf8(cat.SchemaOf("ProvaNomi.mdb")) + ".\"ProvaNomi\"";
    int code = 0;
    for (const auto& r : rows) {
        ++code;
        data.add("ProvaNomiPg.mdb", "ProvaNomi",
                 {{"NumeroHotel", r.hotel}, {"Codice", code}, {"CognomeNome", r.name}, {"Sigla", r.sigla},
                  {"Importo", text::Currency::FromRaw(r.amount)}, {"Note", r.note},
                  {"Nome Campo", code == 1 ? "A" : "B"}, {"Attivo", r.active}});
        const auto lit = [](const Value& v) {
            if (v.IsNull()) return std::string("NULL");
            std::string s = "'";
            for (char c : text::ToUtf8(v.AsString())) s += c == '\'' ? std::string("''") : std::string(1, c);
            return s + "'";
        };
        Exec("INSERT INTO " + table + " (\"NumeroHotel\", \"Codice\", \"CognomeNome\", \"Sigla\", \"Importo\", \"Note\", "
             "\"Nome Campo\", \"Attivo\") VALUES (" + std::to_string(r.hotel) + ", " + std::to_string(code) + ", " +
             lit(r.name) + ", " + lit(r.sigla) + ", " + std::to_string(r.amount) + ", " + lit(r.note) + ", " +
             lit(code == 1 ? "A" : "B") + ", " + (r.active ? "-1" : "0") + ")");
    }
    const auto sqlite = [&](const std::string& sql, const db::Params& params, const char* field) {
        std::vector<std::string> out;
        db::Database d = db::OpenDatabase("ProvaNomiPg.mdb");
        if (sql.rfind("SELECT", 0) != 0) return std::vector<std::string>{std::to_string(d.Execute(sql, params))};
        for (db::Recordset rs = d.OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext())
            out.push_back(rs[field].IsNull() ? "Null" : rs[field].AsString());
        return out;
    };
    const struct {
        std::string sql;
        db::Params params;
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
    };
    for (const auto& c : cases) {
        const std::string sql = "SELECT * FROM ProvaNomi WHERE " + c.sql + " ORDER BY Codice";
        cat.Own("ProvaNomi.mdb");
        EXPECT_EQ(Run(Pg(sql), c.params, c.field), sqlite(sql, c.params, c.field)) << c.sql;
    }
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
        std::vector<std::string> server = Run(Pg(t.sql), t.params, t.field);
        // The server reads the raw amounts; the layer shows them scaled.
        if (std::string(t.field) == "S" || std::string(t.field) == "Importo")
            for (std::string& s : server) s = Value(text::Currency::FromRaw(std::stoll(s))).AsString();
        if (std::string(t.field) == "V")  // a double, which the layer shows the Italian way
            for (std::string& s : server) s = Value(std::stod(s)).AsString();
        EXPECT_EQ(server, sqlite(t.sql, t.params, t.field)) << t.sql;
    }
}

}  // namespace
