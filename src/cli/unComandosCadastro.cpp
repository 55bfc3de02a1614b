// torvcli responsavel gravar, empresa gravar|excluir, trabalhador gravar, complemento
// gravar|excluir: the register typed by hand, through the editors' reading of the fields, their
// checks in their order and their saving.
#include "unComandos.h"

#include "unCamposDigitados.h"
#include "unConferenciaCadastro.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGravacaoComplemento.h"
#include "unGravacaoVinculo.h"
#include "unRescisao.h"
#include "unResponsavel.h"
#include "unTComplementoSaldo.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QHash>
#include <vector>

namespace Comandos
{
namespace
{

using U = TUtilitarios;

// One option of a command: its name, the editor field it fills and what it takes.
struct TOpcao {
    // The option name without its leading "--".
    const char *nome;
    // The key under which the value is stored in TCamposDigitados.
    const char *campo;
    // The placeholder shown in the help text.
    const char *valor;
};
using TOpcoes = std::vector<TOpcao>;

// Each option becomes "--name VALUE", joined by spaces, followed by the description. For example,
// {"cep", "edtCEP", "NUMERO"} gives "--cep NUMERO".
QString Ajuda(const TOpcoes &opcoes, const char *oQue)
{
    QStringList partes;
    for (const TOpcao &o : opcoes)
        partes << QStringLiteral("--%1 %2").arg(QLatin1String(o.nome), QString::fromUtf8(o.valor));
    return partes.join(QLatin1Char(' ')) + QStringLiteral(": ") + QString::fromUtf8(oQue);
}

// The options given, by field; false (after saying why) on an unknown option or a missing value.
bool LerCampos(const QStringList &argumentos, const TOpcoes &opcoes, TCamposDigitados &campos)
{
    // Arguments are read in pairs: the option at i and its value at i + 1. That is why the step is
    // 2.
    for (qsizetype i = 0; i < argumentos.size(); i += 2) {
        const QString &nome = argumentos[i];
        const auto opcao = std::find_if(opcoes.cbegin(), opcoes.cend(), [&nome](const TOpcao &o) {
            return nome == QStringLiteral("--") + QLatin1String(o.nome);
        });
        if (opcao == opcoes.cend()) {
            Erro() << "Opção desconhecida: " << nome << '\n';
            return false;
        }
        // An odd count leaves the last option without a value.
        if (i + 1 >= argumentos.size()) {
            Erro() << "Falta o valor de " << nome << '\n';
            return false;
        }
        campos.insert(QString::fromLatin1(opcao->campo), argumentos[i + 1]);
    }
    return true;
}

// The refusal of the first failing check: its code, its text and the option of its field.
int RecusarCampo(const TFalhaCadastro &falha, const TOpcoes &opcoes)
{
    // A field that no option fills is reported under its raw field name.
    QString opcao = falha.Campo;
    for (const TOpcao &o : opcoes)
        if (falha.Campo == QLatin1String(o.campo)) {
            opcao = QStringLiteral("--") + QLatin1String(o.nome);
            break;
        }
    return Recusado(falha.Codigo, QStringLiteral("campo: ") + opcao);
}

// ------------------------------------------------------------------------------ responsible party

// The options both parties share: their identity and their address.
const TOpcoes Identidade = {
    {"tipo", "CmbTipo", "1|2"},
    {"inscricao", "edtInscricao", "NUMERO"},
    {"razao-social", "edtRazao", "TEXTO"},
};
// The address options are shared by the responsible party and the employer.
const TOpcoes Endereco = {
    {"logradouro", "edtLogradouro", "TEXTO"},
    {"bairro", "edtBairro", "TEXTO"},
    {"cep", "edtCEP", "NUMERO"},
    {"cidade", "edtCidade", "TEXTO"},
    {"uf", "cmbUF", "UF"},
};

// The parts are concatenated in the order given. That order sets the order of the help text and
// the indices that ExcluirEmpresa uses.
TOpcoes Juntar(std::initializer_list<TOpcoes> partes)
{
    TOpcoes todas;
    for (const TOpcoes &parte : partes)
        todas.insert(todas.end(), parte.begin(), parte.end());
    return todas;
}

const TOpcoes &OpcoesResponsavel()
{
    // Built once, on the first call: identity, then contact, then address.
    static const TOpcoes opcoes = Juntar({Identidade,
                                          {{"contato", "EdtNome", "TEXTO"},
                                           {"ddd", "edtDDD_contato", "NUMERO"},
                                           {"telefone", "edtTel", "NUMERO"},
                                           {"email", "edtEmail", "TEXTO"}},
                                          Endereco});
    return opcoes;
}

int GravarResponsavel(const QStringList &argumentos)
{
    TCamposDigitados campos;
    if (!LerCampos(argumentos, OpcoesResponsavel(), campos))
        return 2;
    TResponsavel responsavel;
    CamposDigitados::CopiarResponsavel(responsavel, campos);
    const TFalhaCadastro falha = ConferenciaCadastro::Responsavel(responsavel);
    if (falha.Falhou())
        return RecusarCampo(falha, OpcoesResponsavel());
    if (!responsavel.Gravar())
        return Recusado(QStringLiteral("0144"));
    Saida() << "Responsável gravado: " << responsavel.InscricaoFormatada() << '\t' << responsavel.RazaoSocial << '\t'
            << responsavel.Estado << '\n';
    return 0;
}

// ------------------------------------------------------------------------------ employer

const TOpcoes &OpcoesEmpresa()
{
    // The employer's type list is named as in its editor.
    static const TOpcoes opcoes = Juntar({{{"tipo", "cmbTipo", "1|2"}},
                                          {Identidade.begin() + 1, Identidade.end()},
                                          Endereco,
                                          {{"ddd", "edtDDD", "NUMERO"},
                                           {"telefone", "edtTelefone", "NUMERO"},
                                           {"cnae", "cmbCNAE", "CODIGO"},
                                           {"fpas", "cmbFPAS", "CODIGO"},
                                           {"simples", "cmbSimples", "CODIGO"}}});
    // Index 0 is --tipo (cmbTipo) and index 1 is --inscricao, because Identidade's own type entry
    // was skipped. ExcluirEmpresa relies on both positions.
    return opcoes;
}

// Whether the employer of that type and inscription is stored.
bool EmpresaCadastrada(int tipo, qint64 inscricao)
{
    TEmpresa empresa;
    // A successful lookup that is not at its end means that a record exists.
    return empresa.LocalizarEmpresa(tipo, inscricao) && !empresa.Fim();
}

int GravarEmpresa(const QStringList &argumentos)
{
    TCamposDigitados campos;
    if (!LerCampos(argumentos, OpcoesEmpresa(), campos))
        return 2;
    TEmpresa empresa;
    CamposDigitados::CopiarEmpresa(empresa, campos);
    const TFalhaCadastro falha = ConferenciaCadastro::Empresa(empresa);
    if (falha.Falhou())
        return RecusarCampo(falha, OpcoesEmpresa());
    // A stored employer is altered (its type and inscription stay); any other is a new one.
    const bool existe = EmpresaCadastrada(empresa.TipoInscricao, empresa.NumeroInscricao());
    // Alterar for a stored employer, Gravar for a new one.
    const bool gravou = existe ? empresa.Alterar() : empresa.Gravar();
    if (!gravou)
        return Recusado(empresa.Mensagem.isEmpty() ? QStringLiteral("0144") : empresa.Mensagem);
    Saida() << (existe ? "Empresa alterada: " : "Empresa incluída: ") << empresa.InscricaoFormatada() << '\t'
            << empresa.RazaoSocial << '\n';
    return 0;
}

int ExcluirEmpresa(const QStringList &argumentos)
{
    TCamposDigitados campos;
    // Only --tipo and --inscricao are accepted. Any other option counts as unknown.
    if (!LerCampos(argumentos, {OpcoesEmpresa()[0], OpcoesEmpresa()[1]}, campos))
        return 2;
    TEmpresa empresa;
    const int tipo = CamposDigitados::CodigoItem(campos.value(QStringLiteral("cmbTipo")));
    // Only the digits of the inscription are kept, so a formatted number with punctuation is
    // accepted.
    const qint64 inscricao = U::TextoParaInteiroLongo(U::ExtrairDigitos(campos.value(QStringLiteral("edtInscricao"))));
    if (!empresa.LocalizarEmpresa(tipo, inscricao) || empresa.Fim())
        return Recusado(QStringLiteral("0144"), QStringLiteral("empresa não cadastrada"));
    // Excluir reports failure by throwing EErro, which is turned here into a refusal with code 1.
    try {
        empresa.Excluir();
    } catch (const EErro &) {
        return Recusado(QStringLiteral("0144"));
    }
    Saida() << "Empresa excluída: " << empresa.InscricaoFormatada() << '\n';
    return 0;
}

// ------------------------------------------------------------------------------ worker

const TOpcoes &OpcoesTrabalhador()
{
    // "empresa" and "removerComplementos" are not editor fields. GravarTrabalhador reads them to
    // find the employer and to confirm the removal of complements.
    static const TOpcoes opcoes = {
        {"empresa", "empresa", "INSCRICAO"},
        {"pis", "edtPisPasep", "NUMERO"},
        {"categoria", "cmbCategoria", "CODIGO"},
        {"nome", "edtNome", "TEXTO"},
        {"sexo", "cmbSexo", "1|2"},
        {"grau-instrucao", "cmbGrauIns", "CODIGO"},
        {"cpf", "edtCPF", "NUMERO"},
        {"cbo", "cmbCBO", "CODIGO"},
        {"ctps", "edtCTPS", "NUMERO"},
        {"serie", "edtSerie", "NUMERO"},
        {"nascimento", "dtDataNasc", "DD/MM/AAAA"},
        {"admissao", "dtAdmissao", "DD/MM/AAAA"},
        {"opcao", "dtOpcao", "DD/MM/AAAA"},
        {"data-movimentacao", "dtMovimentacao", "DD/MM/AAAA"},
        {"movimentacao", "cmbMovimentacao", "CODIGO"},
        {"aviso", "cmbAviso", "1|2|3"},
        {"inicio-aviso", "dtAviso", "DD/MM/AAAA"},
        {"horas-semanais", "edtHTrab", "NUMERO"},
        {"reposicao-vagas", "cmbVagas", "S|N"},
        {"saque", "cmbSaque", "CODIGO"},
        {"tipo-tomador", "cmbTipo", "1|2"},
        {"inscricao-tomador", "edtInscricao", "NUMERO"},
        {"banco", "edtBanco", "NUMERO"},
        {"agencia", "edtAgencia", "NUMERO"},
        {"conta", "edtConta", "NUMERO"},
        {"data-dissidio", "dtDissidio", "DD/MM/AAAA"},
        {"valor-dissidio", "edtVrDissidio", "VALOR"},
        {"remuneracao-anterior", "edtAntResc", "VALOR"},
        {"remuneracao-rescisao", "edtRescisao", "VALOR"},
        {"aviso-previo-indenizado", "EdtAvisoPrevio", "VALOR"},
        {"pensao", "CmbIndPensao", "N|P|V"},
        {"valor-pensao", "edtValorPensao", "VALOR"},
        {"saldo-rescisorio", "EdtSaldoRescInfoEmp", "VALOR"},
        {"remover-complementos", "removerComplementos", "S|N"},
    };
    return opcoes;
}

// The employer of an inscription, whichever its type: its type, or 0 when none.
int TipoEmpresa(qint64 inscricao)
{
    // Type 1 is tried before type 2. The first stored employer wins.
    for (const int tipo : {1, 2})
        if (EmpresaCadastrada(tipo, inscricao))
            return tipo;
    return 0;
}

// Whether an alteration gives an option date other than the stored one: the editor locks it.
bool OpcaoAlterada(TTrabalhador &trabalhador, const TCamposDigitados &campos)
{
    const auto dada = campos.constFind(QStringLiteral("dtOpcao"));
    // When --opcao is not given, the stored date stays, and nothing counts as altered.
    if (dada == campos.cend())
        return false;
    TDateTime opcao = DataVazia;
    const TDataDigitada lida = ConferenciaCadastro::LerData(*dada, opcao);
    const TDateTime gravada = trabalhador.Vinculo().DataOpcao;
    // An unreadable date counts as altered, so it is refused rather than ignored.
    if (lida == TDataDigitada::Invalida)
        return true;
    // When either date is empty, the dates differ only if exactly one is empty. An empty stored
    // date with an empty given date is unchanged; a stored date with an empty given date is
    // altered.
    if (lida == TDataDigitada::Vazia || Datas::Vazia(gravada))
        return (lida == TDataDigitada::Vazia) != Datas::Vazia(gravada);
    // The dates are compared as QDate, so only the day counts.
    return Datas::ParaQDate(opcao) != Datas::ParaQDate(gravada);
}

int RecusarOpcaoAlterada()
{
    Erro() << "A data de opção de um vínculo cadastrado não pode ser alterada.\n  campo: --opcao\n";
    return 1;
}

// The options given over the stored fields: what an alteration leaves out stays as stored.
TCamposDigitados ComGravados(TTrabalhador &trabalhador, const TCamposDigitados &dados)
{
    // The stored fields are the base. Each given option is inserted over its field.
    TCamposDigitados campos = CamposDigitados::CamposGravados(trabalhador);
    for (auto campo = dados.cbegin(); campo != dados.cend(); ++campo)
        campos.insert(campo.key(), campo.value());
    return campos;
}

int GravarTrabalhador(const QStringList &argumentos)
{
    TCamposDigitados campos;
    if (!LerCampos(argumentos, OpcoesTrabalhador(), campos))
        return 2;
    const qint64 inscricao = U::TextoParaInteiroLongo(U::ExtrairDigitos(campos.value(QStringLiteral("empresa"))));
    // The employer type comes from the stored employers, not from an option. Code 0 means that
    // neither type is stored.
    const int tipo = TipoEmpresa(inscricao);
    if (tipo == 0)
        return Recusado(QStringLiteral("0144"), QStringLiteral("empresa não cadastrada: --empresa"));
    // Only "S", in either case, allows the removal of complements.
    const bool remover = campos.value(QStringLiteral("removerComplementos")).toUpper() == QLatin1String("S");

    // A stored bond is altered as the editor alters it; any other is a new one.
    TTrabalhador trabalhador;
    TDateTime admissao = DataVazia;
    // The result of reading the admission date is not checked here. The date only serves the
    // lookup, and the full checks come later in ConferenciaCadastro::Trabalhador.
    ConferenciaCadastro::LerData(campos.value(QStringLiteral("dtAdmissao")), admissao);
    const QString pis = U::ExtrairDigitos(campos.value(QStringLiteral("edtPisPasep")));
    const int categoria = CamposDigitados::CodigoItem(campos.value(QStringLiteral("cmbCategoria")));
    const bool existe =
        trabalhador.LocalizarVinculoTrabalhador(tipo, QString::number(inscricao), admissao, categoria, pis) &&
        !trabalhador.Fim();
    if (existe) {
        // This check runs right after the lookup, while Vinculo() still holds the stored option
        // date and before the copy overwrites it.
        if (OpcaoAlterada(trabalhador, campos))
            return RecusarOpcaoAlterada();
        campos = ComGravados(trabalhador, campos);
    }
    TVinculo &vinculo = trabalhador.Vinculo();
    vinculo.TipoInscricao = tipo;
    vinculo.Inscricao = inscricao;
    // The assignments after the copy make the employer found by TipoEmpresa win over anything the
    // copy wrote into the bond.
    const TDigitacaoTrabalhador digitacao = CamposDigitados::CopiarTrabalhador(trabalhador, campos, existe);
    vinculo.TipoInscricao = tipo;
    vinculo.Inscricao = inscricao;
    // The fields are checked in the editor's order. The first failure is reported under its
    // option.
    const TFalhaCadastro falha = ConferenciaCadastro::Trabalhador(trabalhador, digitacao);
    if (falha.Falhou())
        return RecusarCampo(falha, OpcoesTrabalhador());
    if (!existe) {
        // A new bond goes through Incluir, and its own message is the refusal.
        if (!GravacaoVinculo::Incluir(trabalhador))
            return Recusado(trabalhador.Mensagem);
        Saida() << "Vínculo incluído: " << U::FormatarPIS(trabalhador.PIS) << '\t' << trabalhador.Nome << '\n';
        return 0;
    }
    // Complements do not stand beside a collective agreement: they go only when asked to.
    const bool complementos = GravacaoVinculo::ApagaComplementos(trabalhador);
    // When the alteration would delete complements, it needs --remover-complementos S. Otherwise
    // it is refused with 0371, and nothing is written.
    if (complementos && !remover)
        return Recusado(QStringLiteral("0371"), QStringLiteral("confirme com --remover-complementos S"));
    if (!GravacaoVinculo::Alterar(trabalhador, complementos))
        return Recusado(trabalhador.Mensagem);
    Saida() << "Vínculo alterado: " << U::FormatarPIS(trabalhador.PIS) << '\t' << trabalhador.Nome << '\n';
    return 0;
}

// ------------------------------------------------------------------------------ balance complement

const TOpcoes &OpcoesComplemento()
{
    static const TOpcoes opcoes = {
        {"empresa", "empresa", "INSCRICAO"},        {"pis", "pis", "NUMERO"},
        {"categoria", "categoria", "CODIGO"},       {"admissao", "admissao", "DD/MM/AAAA"},
        {"complemento", "complemento", "1|2|3"},    {"competencia", "cmbMes", "MM/AAAA"},
        {"remuneracao", "edtRemuneracao", "VALOR"},
    };
    return opcoes;
}

// The complement record of the bond given, with its number and competence; false (after saying
// why) when the bond is not stored.
bool Complemento(const TCamposDigitados &campos, TComplementoSaldo &complemento)
{
    // The bond key is found as in GravarTrabalhador, but an employer that is not stored leaves
    // type 0, which refuses the bond.
    const qint64 inscricao = U::TextoParaInteiroLongo(U::ExtrairDigitos(campos.value(QStringLiteral("empresa"))));
    TDateTime admissao = DataVazia;
    ConferenciaCadastro::LerData(campos.value(QStringLiteral("admissao")), admissao);
    const TChaveVinculo chave{TipoEmpresa(inscricao), inscricao,
                              U::TextoParaInteiroLongo(U::ExtrairDigitos(campos.value(QStringLiteral("pis")))),
                              CamposDigitados::CodigoItem(campos.value(QStringLiteral("categoria"))), admissao};
    TVinculo vinculo;
    if (chave.TipoInscricao == 0 ||
        !vinculo.LocalizarChave(chave.TipoInscricao, chave.Categoria, chave.DataAdmissao, chave.PIS, chave.Inscricao) ||
        vinculo.Fim()) {
        // The refusal is printed here. Returning false makes the caller exit with 1.
        Recusado(QStringLiteral("0144"),
                 QStringLiteral("vínculo não cadastrado: --empresa --pis --categoria --admissao"));
        return false;
    }
    complemento.DefinirChave(chave);
    // The complement number goes through an integer, so "02" is stored as "2".
    complemento.NumeroComplemento = QString::number(U::TextoParaInteiro(campos.value(QStringLiteral("complemento"))));
    const QString competencia = campos.value(QStringLiteral("cmbMes"));
    // "03/2020" is split at the slash into Mes "03" and Ano "2020". Text without a slash leaves
    // Ano empty.
    complemento.Mes = competencia.section(QLatin1Char('/'), 0, 0).trimmed();
    complemento.Ano = competencia.section(QLatin1Char('/'), 1, 1).trimmed();
    return true;
}

int GravarComplemento(const QStringList &argumentos)
{
    TCamposDigitados campos;
    if (!LerCampos(argumentos, OpcoesComplemento(), campos))
        return 2;
    TComplementoSaldo complemento;
    if (!Complemento(campos, complemento))
        return 1;
    const int numero = complemento.NumeroComplemento.toInt();
    // Only complements 1 to 3 exist. Anything else, including a non-numeric value, is refused
    // before any lookup of dates.
    if (numero < 1 || numero > 3)
        return Recusado(QStringLiteral("0144"), QStringLiteral("complemento 1, 2 ou 3: --complemento"));
    // The payment date and the edital date are loaded before the permission and the checks are
    // asked.
    CarregarDataPagamento();
    CarregarDataEdital();
    const QString permissao = GravacaoComplemento::Permissao(complemento);
    if (!permissao.isEmpty())
        return Recusado(permissao);
    TFalhaCadastro falha = GravacaoComplemento::Conferir(complemento, complemento.Mes, complemento.Ano,
                                                         campos.value(QStringLiteral("edtRemuneracao")));
    // The single --competencia option fills cmbMes, so a failure in the year is reported under
    // that option.
    if (falha.Campo == QLatin1String("cmbAno"))
        falha.Campo = QStringLiteral("cmbMes");
    if (falha.Falhou())
        return RecusarCampo(falha, OpcoesComplemento());
    if (!GravacaoComplemento::Incluir(complemento))
        return Recusado(complemento.Mensagem);
    Saida() << "Complemento incluído: " << complemento.Mes << '/' << complemento.Ano << "\tdepósito "
            << U::FormatarMoeda(complemento.Deposito) << '\n';
    return 0;
}

int ExcluirComplemento(const QStringList &argumentos)
{
    TCamposDigitados campos;
    if (!LerCampos(argumentos, OpcoesComplemento(), campos))
        return 2;
    TComplementoSaldo complemento;
    if (!Complemento(campos, complemento))
        return 1;
    // Only a competence that is already stored can be deleted. Any other is refused with 0290.
    if (!GravacaoComplemento::CompetenciaGravada(complemento))
        return Recusado(QStringLiteral("0290"), QStringLiteral("campo: --competencia"));
    if (!GravacaoComplemento::Excluir(complemento))
        return Recusado(complemento.Mensagem);
    Saida() << "Complemento excluído: " << complemento.Mes << '/' << complemento.Ano << '\n';
    return 0;
}

const TRegistro registroResponsavel({QStringLiteral("responsavel gravar"),
                                     Ajuda(OpcoesResponsavel(), "grava o responsável (o anterior deixa de sê-lo)"),
                                     GravarResponsavel});
const TRegistro registroEmpresa({QStringLiteral("empresa gravar"),
                                 Ajuda(OpcoesEmpresa(), "inclui a empresa, ou altera a já cadastrada"), GravarEmpresa});
// The help text is written by hand, since only the first two employer options apply.
const TRegistro registroExcluirEmpresa({QStringLiteral("empresa excluir"),
                                        QStringLiteral("--tipo 1|2 --inscricao NUMERO: exclui a empresa com seus "
                                                       "vínculos"),
                                        ExcluirEmpresa});
const TRegistro registroTrabalhador(
    {QStringLiteral("trabalhador gravar"),
     Ajuda(OpcoesTrabalhador(),
           "grava o trabalhador, o vínculo e os dados rescisórios juntos; um vínculo já cadastrado (mesma "
           "empresa, PIS, categoria e admissão) é alterado: as opções omitidas mantêm o que está gravado e "
           "--opcao diferente da gravada é recusada"),
     GravarTrabalhador});

const TRegistro registroComplemento({QStringLiteral("complemento gravar"),
                                     Ajuda(OpcoesComplemento(), "inclui um complemento de saldo do vínculo"),
                                     GravarComplemento});
// The help lists every option except the last one, --remuneracao.
const TRegistro registroExcluirComplemento({QStringLiteral("complemento excluir"),
                                            Ajuda({OpcoesComplemento().begin(), OpcoesComplemento().end() - 1},
                                                  "exclui um complemento de saldo do vínculo"),
                                            ExcluirComplemento});

} // namespace
} // namespace Comandos
