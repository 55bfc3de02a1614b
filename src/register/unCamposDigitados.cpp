/*
 * Turns a field-name-to-text map, filled by the editor or by torvcli, into the responsible party,
 * employer, worker, bond and rescission records, and turns a stored worker back into such a map.
 * Each reader trims, keeps digits, takes a list item's leading code, or parses a date or an
 * amount. Dates and amounts also report how they were typed: date states go into a
 * TDigitacaoTrabalhador and unreadable amounts into its ValoresInvalidos, which the
 * ConferenciaCadastro checks use. CamposGravados writes the same field names in the formats these
 * readers accept, so a stored bond can be merged with a partial alteration and read back.
 */
#include "unCamposDigitados.h"

#include "unEmpresa.h"
#include "unRescisao.h"
#include "unResponsavel.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

namespace CamposDigitados
{
namespace
{

using U = TUtilitarios;

QString Texto(const TCamposDigitados &c, const char *campo)
{
    // A missing field yields an empty text, since QHash::value returns a default-constructed
    // QString.
    return c.value(QString::fromLatin1(campo)).trimmed();
}

QString Digitos(const TCamposDigitados &c, const char *campo)
{
    // Keeps only the digits, so masked input such as a CEP with its hyphen is stored bare.
    return U::ExtrairDigitos(c.value(QString::fromLatin1(campo)));
}

// An amount as typed; a text that is not one counts as 0 and its field goes to the list.
double Valor(const TCamposDigitados &c, const char *campo, QStringList &invalidos)
{
    // Starts at 0 so that a failed parse never returns a half-read amount.
    double valor = 0.0;
    if (U::LerValorDigitado(c.value(QString::fromLatin1(campo)), valor))
        return valor;
    invalidos << QString::fromLatin1(campo);
    return 0.0;
}

// The code before " - " (or the whole text), trimmed.
QString CodigoTexto(const QString &item)
{
    // Cuts at the first hyphen, so "06 - Empregado" gives "06" and a text with no hyphen is
    // returned whole.
    const qsizetype traco = item.indexOf(QLatin1Char('-'));
    return (traco < 0 ? item : item.left(traco)).trimmed();
}

void CopiarEndereco(TEstabelecimento &e, const TCamposDigitados &c)
{
    TEndereco &endereco = e.Endereco();
    endereco.Logradouro = Texto(c, "edtLogradouro");
    endereco.Bairro = Texto(c, "edtBairro");
    endereco.CEP = Digitos(c, "edtCEP");
    endereco.Localidade = Texto(c, "edtCidade");
    endereco.UF = Texto(c, "cmbUF");
}

// The state of the typed date goes to digitada, and an unreadable text becomes DataInvalida so the
// record can tell it apart from an empty DataVazia.
TDateTime Data(const TCamposDigitados &c, const char *campo, TDataDigitada &digitada)
{
    TDateTime data = DataVazia;
    digitada = ConferenciaCadastro::LerData(c.value(QString::fromLatin1(campo)), data);
    return digitada == TDataDigitada::Invalida ? DataInvalida : data;
}

// Only the first letter counts: "Sim" gives "S", "não" gives "N", and anything else, blank
// included, gives an empty code.
QString Vagas(const QString &texto)
{
    const QString t = texto.trimmed().toUpper();
    if (t.startsWith(QLatin1Char('S')))
        return QStringLiteral("S");
    if (t.startsWith(QLatin1Char('N')))
        return QStringLiteral("N");
    return QString();
}

// "Não existe", "Percentual", "Valor" (or N, P, V) as the stored kind; empty for none.
QString TipoPensao(const QString &texto)
{
    const QString t = texto.trimmed().toUpper();
    // Stores the first letter, uppercased, so "percentual" gives "P".
    return t.isEmpty() ? QString() : QString(t.at(0));
}

// Where the fine's balance comes from and what it is: the bank's accounts when the bond has
// some, else the employer's figure when above 0, else none.
void CopiarSaldo(TVinculo &v, TRescisao &r, const TCamposDigitados &c, QStringList &invalidos)
{
    // Needs the bond's key already copied, which is why CopiarTrabalhador calls this last.
    TContaSaldoTrabalhador contas;
    contas.DefinirChave(v.Chave());
    const bool existeSaldo = contas.ExisteSaldo();
    // Both amounts are read on every call, so an unreadable text in either field is listed even
    // when that amount goes unused.
    const double banco = Valor(c, "EdtSaldoResc", invalidos);
    const double empresa = Valor(c, "EdtSaldoRescInfoEmp", invalidos);
    // The origin stored before this edit, or a blank when there is none; it decides below whether
    // the employer's figure may be taken.
    const QChar anterior = r.OrigemSaldo.isEmpty() ? QLatin1Char(' ') : r.OrigemSaldo.at(0);
    r.OrigemSaldo = existeSaldo ? QStringLiteral("C") : empresa > 0 ? QStringLiteral("E") : QStringLiteral("N");
    // A bank amount above 0 always wins. Otherwise the employer's amount is taken only when the
    // previous origin was blank, E or N; with a previous C, a bank amount of 0 and an employer
    // amount of 500, the balance becomes 0.
    if (banco > 0)
        r.SaldoRescisorio = banco;
    else if (QStringLiteral(" EN").contains(anterior) && empresa > 0)
        r.SaldoRescisorio = empresa;
    else
        r.SaldoRescisorio = 0.0;
}

} // namespace

// "06 - Empregado doméstico" gives 6; a blank or a text with no number before the hyphen gives -1.
int CodigoItem(const QString &item)
{
    bool ok = false;
    const int codigo = CodigoTexto(item).toInt(&ok);
    return ok ? codigo : -1;
}

void CopiarResponsavel(TResponsavel &r, const TCamposDigitados &c)
{
    // qMax turns an unreadable type (-1) into 0, which the type check then refuses.
    r.TipoInscricao = qMax(0, CodigoItem(Texto(c, "CmbTipo")));
    r.Inscricao = Digitos(c, "edtInscricao");
    r.RazaoSocial = Texto(c, "edtRazao");
    // The contact name is kept untrimmed; its length check trims it.
    r.Contato = c.value(QStringLiteral("EdtNome"));
    r.DDD = Texto(c, "edtDDD_contato");
    r.Telefone = Texto(c, "edtTel");
    r.Email = Texto(c, "edtEmail");
    CopiarEndereco(r, c);
}

void CopiarEmpresa(TEmpresa &e, const TCamposDigitados &c)
{
    e.TipoInscricao = qMax(0, CodigoItem(Texto(c, "cmbTipo")));
    e.Inscricao = Digitos(c, "edtInscricao");
    e.RazaoSocial = Texto(c, "edtRazao");
    CopiarEndereco(e, c);
    e.DDD = Texto(c, "edtDDD");
    e.Telefone = Texto(c, "edtTelefone");
    e.CNAE = Digitos(c, "cmbCNAE");
    e.FPAS = Texto(c, "cmbFPAS");
    // The whole code: a value that is no code is none (refused), never its first digit.
    e.Simples = qMax(0, CodigoItem(Texto(c, "cmbSimples")));
}

namespace
{

// The stored date of a field that cannot be typed: how it counts for the checks.
TDataDigitada Gravada(TDateTime data)
{
    // A stored date is never unreadable, so it counts as empty or valid only.
    return Datas::Vazia(data) ? TDataDigitada::Vazia : TDataDigitada::Valida;
}

} // namespace

TDigitacaoTrabalhador CopiarTrabalhador(TTrabalhador &t, const TCamposDigitados &c, bool emAlteracao)
{
    TDigitacaoTrabalhador d;
    // In an alteration the option fails at the admission field, because the option field cannot be
    // edited.
    d.OpcaoTravada = emAlteracao;
    TVinculo &v = t.Vinculo();
    // In an alteration the bond's key and option date are the stored ones, whatever the fields say.
    if (emAlteracao) {
        // PIS, category, admission and option keep their stored values, so the bond's key stays as
        // stored.
        d.Admissao = Gravada(v.DataAdmissao);
        d.Opcao = Gravada(v.DataOpcao);
    } else {
        t.PIS = Digitos(c, "edtPisPasep");
        v.PIS = U::TextoParaInteiroLongo(t.PIS);
        // No qMax here: an unreadable category stays -1 for its check.
        v.Categoria = CodigoItem(Texto(c, "cmbCategoria"));
        v.DataAdmissao = Data(c, "dtAdmissao", d.Admissao);
        v.DataOpcao = Data(c, "dtOpcao", d.Opcao);
    }
    t.CPF = Digitos(c, "edtCPF");
    // The name is kept untrimmed; the name check's length limit trims it.
    t.Nome = c.value(QStringLiteral("edtNome"));
    t.DataNascimento = Data(c, "dtDataNasc", d.Nascimento);
    t.CTPS = Texto(c, "edtCTPS");
    t.SerieCTPS = Texto(c, "edtSerie");
    t.Sexo = qMax(0, CodigoItem(Texto(c, "cmbSexo")));
    t.GrauInstrucao = CodigoTexto(Texto(c, "cmbGrauIns"));

    const QString cbo = Texto(c, "cmbCBO");
    // A typed CBO is completed with zeros to six characters; a blank one stays blank.
    v.CBO = cbo.isEmpty() ? cbo : U::CompletarCom(cbo, QLatin1Char('0'), 6, true);
    v.HorasSemanais = U::TextoParaInteiro(Texto(c, "edtHTrab"));
    v.Banco = Texto(c, "edtBanco");
    v.Agencia = Texto(c, "edtAgencia");
    v.Conta = Texto(c, "edtConta");
    // True when the field exists at all, even if blank. CamposGravados writes it only when a type
    // is stored, so an alteration with no stored contractor skips the type check.
    d.TomadorEscolhido = c.contains(QStringLiteral("cmbTipo"));
    // A blank type is no contractor; a text that is no code stays invalid (-1), refused by its check.
    const QString tipoTomador = Texto(c, "cmbTipo");
    v.TipoInscricaoTomador = tipoTomador.isEmpty() ? 0 : CodigoItem(tipoTomador);
    v.InscricaoTomador = U::TextoParaInteiroLongo(Digitos(c, "edtInscricao"));
    v.ReposicaoVagas = Vagas(Texto(c, "cmbVagas"));
    TDataDigitada aviso = TDataDigitada::Vazia;
    v.DataInicioAviso = Data(c, "dtAviso", aviso);
    v.DataMovimentacao = Data(c, "dtMovimentacao", d.Movimentacao);
    const QString saque = CodigoTexto(Texto(c, "cmbSaque"));
    // A one-digit code is padded to two: "1" gives "01".
    v.CodigoSaque = saque.isEmpty() ? saque : saque.rightJustified(2, QLatin1Char('0'));
    // Keeps at most the first two characters of the code.
    v.CodigoMovimentacao = CodigoTexto(Texto(c, "cmbMovimentacao")).left(2).trimmed();
    v.AvisoPrevio = qMax(0, CodigoItem(Texto(c, "cmbAviso")));

    TRescisao &r = v.Rescisao();
    r.DataDissidio = Data(c, "dtDissidio", d.Dissidio);
    // An unreadable dissidio date is stored as empty. The typed-state check reports it with its
    // own code, and the record's date check, which skips empty dates, does not run.
    if (d.Dissidio == TDataDigitada::Invalida)
        r.DataDissidio = DataVazia;
    QStringList &invalidos = d.ValoresInvalidos;
    r.ValorDissidio = Valor(c, "edtVrDissidio", invalidos);
    r.RemuneracaoAnterior = Valor(c, "edtAntResc", invalidos);
    r.RemuneracaoRescisao = Valor(c, "edtRescisao", invalidos);
    r.AvisoPrevio = Valor(c, "EdtAvisoPrevio", invalidos);
    r.TipoPensao = TipoPensao(Texto(c, "CmbIndPensao"));
    r.ValorPensao = Valor(c, "edtValorPensao", invalidos);
    // Comes last because it needs the key fields set above.
    CopiarSaldo(v, r, c, invalidos);
    return d;
}

namespace
{

// Two decimals with a comma, so 1234.5 gives "1234,50" and 0 gives "0,00", which Valor reads back.
QString TextoValor(double valor)
{
    return QString::number(valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TextoData(TDateTime data)
{
    // An empty date gives an empty field, which LerData counts as Vazia again.
    return Datas::Vazia(data) ? QString() : U::DataParaTexto(data);
}

QString Numero(qint64 numero)
{
    // Zero or negative numbers give an empty field, so CodigoItem reads them back as -1, and the
    // callers' qMax turns that into 0 again.
    return numero > 0 ? QString::number(numero) : QString();
}

} // namespace

TCamposDigitados CamposGravados(TTrabalhador &t)
{
    const TVinculo &v = t.Vinculo();
    const TRescisao &r = t.Vinculo().Rescisao();
    // The balance goes back to the field it came from: the bank field when the origin starts with
    // C, else the employer field. CopiarSaldo can then place it again.
    const bool doBanco = r.OrigemSaldo.startsWith(QLatin1Char('C'));
    TCamposDigitados c = {
        {QStringLiteral("edtNome"), t.Nome},
        {QStringLiteral("cmbSexo"), Numero(t.Sexo)},
        {QStringLiteral("cmbGrauIns"), t.GrauInstrucao},
        {QStringLiteral("edtCPF"), t.CPF},
        {QStringLiteral("cmbCBO"), v.CBO},
        {QStringLiteral("edtCTPS"), t.CTPS},
        {QStringLiteral("edtSerie"), t.SerieCTPS},
        {QStringLiteral("dtDataNasc"), TextoData(t.DataNascimento)},
        {QStringLiteral("dtMovimentacao"), TextoData(v.DataMovimentacao)},
        {QStringLiteral("cmbMovimentacao"), v.CodigoMovimentacao},
        {QStringLiteral("cmbAviso"), Numero(v.AvisoPrevio)},
        {QStringLiteral("dtAviso"), TextoData(v.DataInicioAviso)},
        {QStringLiteral("edtHTrab"), Numero(v.HorasSemanais)},
        {QStringLiteral("cmbVagas"), v.ReposicaoVagas},
        {QStringLiteral("cmbSaque"), v.CodigoSaque},
        {QStringLiteral("edtInscricao"), Numero(v.InscricaoTomador)},
        {QStringLiteral("edtBanco"), v.Banco},
        {QStringLiteral("edtAgencia"), v.Agencia},
        {QStringLiteral("edtConta"), v.Conta},
        {QStringLiteral("dtDissidio"), TextoData(r.DataDissidio)},
        {QStringLiteral("edtVrDissidio"), TextoValor(r.ValorDissidio)},
        {QStringLiteral("edtAntResc"), TextoValor(r.RemuneracaoAnterior)},
        {QStringLiteral("edtRescisao"), TextoValor(r.RemuneracaoRescisao)},
        {QStringLiteral("EdtAvisoPrevio"), TextoValor(r.AvisoPrevio)},
        {QStringLiteral("CmbIndPensao"), r.TipoPensao},
        {QStringLiteral("edtValorPensao"), TextoValor(r.ValorPensao)},
        {QStringLiteral("EdtSaldoResc"), TextoValor(doBanco ? r.SaldoRescisorio : 0.0)},
        {QStringLiteral("EdtSaldoRescInfoEmp"), TextoValor(doBanco ? 0.0 : r.SaldoRescisorio)},
    };
    // A service taker's type is a choice only when one is stored.
    if (v.TipoInscricaoTomador > 0)
        c.insert(QStringLiteral("cmbTipo"), QString::number(v.TipoInscricaoTomador));
    return c;
}

} // namespace CamposDigitados
