#pragma once
// The windows of listings and printing, as other windows open them: each is
// shown modally and reads what its opener set in the shared values
// (core::G(): NomeStampa and Param1..Param8, NumeroElencoStampe, the
// workstation print file).

namespace printing {

void ApriStampa();          // listing dialog `Stampa` on G().NomeStampa
void ApriMenuStampa();      // print menu `MenuStampa` on the workstation print file
void ApriUtilitaStampe();   // print-utility launcher `UtilitaStampe1` on G().NumeroElencoStampe
void ApriAnteprima();       // text preview `Anteprima` of the workstation print file

}  // namespace printing
