#pragma once

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;
class TF_Erro;
class TDataModule_Library;
class TF_ExpedicaoNovo;

// The module-wide objects created when the host loads the module, and the desk that
// other screens read the selected manifest from.
struct ModuleGlobals {
    TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
    TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
    TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
    TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;
    TF_Erro* F_Erro = nullptr;
    TDataModule_Library* DataModule_Library = nullptr;
    TF_ExpedicaoNovo* F_ExpedicaoNovo = nullptr;
};

ModuleGlobals& globals();
