#pragma once

#include <QString>
#include <QStringList>

#include "database/value.h"

namespace db {
class Connection;
}

namespace desk {

// The companies the connection's user may see (Q_Empresa): CODIGO_EMPRESA and the
// display text RAZAO_SOCIAL "(01) NAME", ordered by that text.
QStringList sqlEmpresas();

// The company's sale parameters with the e-mail template of the logistics notice
// (Q_Parametros). Parameter CODIGO_EMPRESA.
QStringList sqlParametros();

// The workstation's scale parameters and its default scale (Q_ParametroBalanca).
// Parameters CODIGO_EMPRESA and ESTACAO.
QStringList sqlParametroBalanca();

// The label printer port stored for the workstation and company
// (PORTA_IMPRESSORA_1); empty when there is no row.
QString PortaImpressoraEstacao(db::Connection& conn, const QString& nomeEstacao,
                               const db::Value& codigoEmpresa);

// Name of the desk form: the section of its entries in PORT.INI.
inline constexpr char kSecaoPortIni[] = "F_ExpedicaoNovo";

// The printer port chosen on this workstation: key PORT of the desk's section in the
// file PORT.INI of `diretorio`; `padrao` when the file or the key is missing.
QString portaImpressoraLocal(const QString& diretorio, const QString& padrao);
// Stores the port chosen on this workstation where portaImpressoraLocal reads it; the
// file's other entries stay.
void gravaPortaImpressoraLocal(const QString& diretorio, const QString& porta);

// True when no item of the manifest's orders is still unshipped.
bool RomaneioEncerrado(db::Connection& conn, const db::Value& sequencialRomaneio);

// True when the manifest group's weighing already has a maximum-load release: a
// release row for the manifest and its weighing while it is not a detail, or one for
// its master and the master's weighing.
bool possuiLiberacaoCargaMaxima(db::Connection& conn, const db::Value& sequencialRomaneio);

// True when the manifest, or its master, has a weighing.
bool possuiPesagemCadastrada(db::Connection& conn, const db::Value& sequencialRomaneio);

}  // namespace desk
