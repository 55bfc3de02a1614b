#pragma once

#include "unNegocio.h"

#include <QString>
#include <QStringList>

class TEmpresa;
class TResponsavel;
class TTrabalhador;

// The first failing check of a record typed by hand: its four-digit code and the field it belongs
// to (the editor control's name, which torvcli maps to its option). The editors and torvcli run
// the same checks in the same order through these functions.
struct TFalhaCadastro {
    QString Codigo; // empty when every check passed
    QString Campo;
    int Pagina = 1; // the worker editor's page: 1 "Dados Cadastrais", 2 "Dados Financeiros"
    bool Falhou() const { return !Codigo.isEmpty(); }
};

// How a date was typed: the checks tell an empty date from a text that is not a date.
enum class TDataDigitada { Vazia, Invalida, Valida };

// What the worker checks need to know of the typing beside the record's values.
struct TDigitacaoTrabalhador {
    TDataDigitada Nascimento = TDataDigitada::Vazia;
    TDataDigitada Admissao = TDataDigitada::Vazia;
    TDataDigitada Opcao = TDataDigitada::Vazia;
    TDataDigitada Movimentacao = TDataDigitada::Vazia;
    TDataDigitada Dissidio = TDataDigitada::Vazia;
    bool OpcaoTravada = false;     // an alteration: the option date is part of what cannot change
    bool TomadorEscolhido = false; // the service taker's type was chosen (the blank choice included)
    QStringList ValoresInvalidos;  // the amount fields whose text is not an amount ("0011")
};

namespace ConferenciaCadastro
{

// The code of an amount that is not one.
inline constexpr const char *ValorInvalido = "0011";
// The largest pension: a percentage up to 100 ("0378" above it), an amount up to
// 999.999.999.999.999 (above it the amount is not one the field holds, "0011").
inline constexpr double PercentualPensaoMaximo = 100.0;
inline constexpr double ValorPensaoMaximo = 999999999999999.0;

// A typed date ("dd/mm/aaaa", with or without the slashes): its kind, and the date when valid.
TDataDigitada LerData(const QString &texto, TDateTime &data);
// Whether two dates fall in the same month of the same year; false when either is empty or not a
// date (the pay of the month before the rescission is then asked).
bool MesmoMes(TDateTime a, TDateTime b);

// The responsible party's checks, in their order.
TFalhaCadastro Responsavel(TResponsavel &responsavel);
// The employer's checks, in their order, the FPAS agreement with the bonds last.
TFalhaCadastro Empresa(TEmpresa &empresa);
// An employer whose FPAS is not 868 may have no bond of category 6.
bool ConferirFPAS(TEmpresa &empresa);
// The worker's, the bond's and the rescission data's checks, in their order. The bond is the
// worker's Vinculo(), its rescission data the bond's Rescisao(). A database failure is raised.
TFalhaCadastro Trabalhador(TTrabalhador &trabalhador, const TDigitacaoTrabalhador &digitacao);

} // namespace ConferenciaCadastro
