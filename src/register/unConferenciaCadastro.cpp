/*
 * Validates records filled by CamposDigitados and reports the first failure as a code with the
 * field and editor page it belongs to. Each party's checks are TPasso entries listed in screen
 * order. Each one wraps a record Validar call, a typed-date state, a length limit or a plain
 * condition. Primeira runs them in that order and stops at the first code, before which an
 * unreadable amount fails at its field's first entry. The lambdas hold the records by reference,
 * so a list is run while those records live. Worker checks run first; the rescission checks run
 * only when those pass, and ApontarCampo then moves some codes to the field the user must change.
 */
#include "unConferenciaCadastro.h"

#include "unEmpresa.h"
#include "unRescisao.h"
#include "unResponsavel.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <functional>
#include <vector>

namespace ConferenciaCadastro
{
namespace
{

// One check: the field it belongs to and what it gives (the failing code, or empty).
struct TPasso {
    QString campo;
    // The editor page of the field: 1 for the first page's fields, 2 for contractor, bank and
    // rescission fields.
    int pagina;
    // Runs only when reached, so a later check may assume the earlier ones passed.
    std::function<QString()> conferir;
};

// Codes are shown with four digits whatever width the record keeps them in.
QString Codigo(const QString &codigo)
{
    // Trims, then pads on the left: "96" gives "0096"; an empty code stays empty, meaning no
    // failure.
    return codigo.isEmpty() ? codigo : codigo.trimmed().rightJustified(4, QLatin1Char('0'));
}

// The code a record's check leaves, or empty when it passed.
QString De(TNegocio &registro, bool passou)
{
    // The Validar call is an argument, so it has already run and set Mensagem when this reads it.
    return passou ? QString() : Codigo(registro.Mensagem);
}

QString Se(bool falhou, const char *codigo)
{
    return falhou ? QString::fromLatin1(codigo) : QString();
}

QString Digitada(TDataDigitada data, const char *vazia, const char *invalida)
{
    switch (data) {
    case TDataDigitada::Vazia:
        return QString::fromLatin1(vazia);
    case TDataDigitada::Invalida:
        return QString::fromLatin1(invalida);
    default:
        return QString();
    }
}

// The first failing check; an amount field whose text is not an amount fails at its own check.
TFalhaCadastro Primeira(const std::vector<TPasso> &passos, const QStringList &valoresInvalidos = {})
{
    for (const TPasso &passo : passos) {
        if (valoresInvalidos.contains(passo.campo))
            return {QString::fromLatin1(ValorInvalido), passo.campo, passo.pagina};
        const QString codigo = passo.conferir();
        if (!codigo.isEmpty())
            return {Codigo(codigo), passo.campo, passo.pagina};
    }
    return {};
}

QString C(const char *nome)
{
    return QString::fromLatin1(nome);
}

// A field's check followed by the width its column keeps: a longer text fails with the field's
// own code rather than being cut or refused by the database.
std::function<QString()> AteTamanho(std::function<QString()> conferir, const QString &texto, int maximo,
                                    const char *codigo)
{
    // texto is held by reference to the record's field, so the length is measured on its value
    // when the check runs. The limit applies only after the field's own check passes: a DDD of
    // "01234" passes ValidarDDD and then fails with "0024" because 5 > 4.
    return [conferir = std::move(conferir), &texto, maximo, codigo] {
        const QString falha = conferir();
        if (!falha.isEmpty())
            return falha;
        return texto.trimmed().size() > maximo ? QString::fromLatin1(codigo) : QString();
    };
}

// The address checks, shared by both parties; the code is the address record's.
void Endereco(std::vector<TPasso> &passos, TEndereco &e)
{
    passos.push_back(
        {C("edtLogradouro"), 1, AteTamanho([&e] { return De(e, e.ValidarLogradouro()); }, e.Logradouro, 50, "0096")});
    passos.push_back({C("edtBairro"), 1, AteTamanho([&e] { return De(e, e.ValidarBairro()); }, e.Bairro, 20, "0095")});
    passos.push_back({C("edtCEP"), 1, [&e] { return De(e, e.ValidarCEP()); }});
    passos.push_back(
        {C("edtCidade"), 1, AteTamanho([&e] { return De(e, e.ValidarLocalidade()); }, e.Localidade, 20, "0094")});
    passos.push_back({C("cmbUF"), 1, [&e] { return De(e, e.ValidarUF()); }});
}

} // namespace

TDataDigitada LerData(const QString &texto, TDateTime &data)
{
    data = DataVazia;
    // A text with no digits, such as an empty mask, is an empty date rather than an unreadable
    // one.
    if (TUtilitarios::ExtrairDigitos(texto).isEmpty())
        return TDataDigitada::Vazia;
    const TDateTime lida = TUtilitarios::TextoParaData(texto, false);
    if (lida == DataInvalida)
        return TDataDigitada::Invalida;
    data = lida;
    // A parse that yields DataVazia also counts as empty; data is left empty on an unreadable
    // text.
    return lida == DataVazia ? TDataDigitada::Vazia : TDataDigitada::Valida;
}

bool MesmoMes(TDateTime a, TDateTime b)
{
    // Empty or unreadable dates never count as the same month.
    if (Datas::Vazia(a) || Datas::Vazia(b) || a == DataInvalida || b == DataInvalida)
        return false;
    const QDate x = Datas::ParaQDate(a);
    const QDate y = Datas::ParaQDate(b);
    return x.year() == y.year() && x.month() == y.month();
}

TFalhaCadastro Responsavel(TResponsavel &r)
{
    std::vector<TPasso> passos = {
        {C("CmbTipo"), 1, [&r] { return De(r, r.ValidarTipoInscricao()); }},
        {C("edtInscricao"), 1, [&r] { return De(r, r.ValidarInscricao()); }},
        {C("edtRazao"), 1, AteTamanho([&r] { return De(r, r.ValidarRazaoSocial(true)); }, r.RazaoSocial, 40, "0177")},
        {C("EdtNome"), 1, AteTamanho([&r] { return De(r, r.ValidarContato()); }, r.Contato, 20, "0097")},
        {C("edtDDD_contato"), 1, AteTamanho([&r] { return De(r, r.ValidarDDD()); }, r.DDD, 4, "0024")},
        {C("edtTel"), 1, AteTamanho([&r] { return De(r, r.ValidarTelefone()); }, r.Telefone, 8, "0128")},
        {C("edtEmail"), 1, AteTamanho([&r] { return De(r, r.ValidarEmail()); }, r.Email, 60, "0065")},
    };
    Endereco(passos, r.Endereco());
    return Primeira(passos);
}

bool ConferirFPAS(TEmpresa &e)
{
    // FPAS 868 always passes. Any other passes only when ContarVinculos with these arguments gives
    // 0.
    if (TUtilitarios::TextoParaInteiro(e.FPAS) == 868)
        return true;
    return e.ContarVinculos(e.TipoInscricao, 6, true, e.NumeroInscricao()) == 0;
}

TFalhaCadastro Empresa(TEmpresa &e)
{
    std::vector<TPasso> passos = {
        {C("cmbTipo"), 1, [&e] { return De(e, e.ValidarTipoInscricao()); }},
        {C("edtInscricao"), 1, [&e] { return De(e, e.ValidarInscricao()); }},
        {C("edtRazao"), 1, AteTamanho([&e] { return De(e, e.ValidarRazaoSocial(true)); }, e.RazaoSocial, 40, "0177")},
    };
    Endereco(passos, e.Endereco());
    // Contact and code checks follow the address, as on screen. Each emptiness check comes before
    // its Validar, so a blank field gets its own code. The bond count runs last, since it needs
    // the rest to have passed.
    const std::vector<TPasso> resto = {
        {C("edtDDD"), 1, AteTamanho([&e] { return De(e, e.ValidarDDD()); }, e.DDD, 4, "0024")},
        {C("edtTelefone"), 1, AteTamanho([&e] { return De(e, e.ValidarTelefone()); }, e.Telefone, 8, "0128")},
        {C("cmbCNAE"), 1, [&e] { return Se(e.CNAE.isEmpty(), "0019"); }},
        {C("cmbCNAE"), 1, [&e] { return De(e, e.ValidarCNAE()); }},
        {C("cmbFPAS"), 1, [&e] { return Se(e.FPAS.trimmed().isEmpty(), "0070"); }},
        {C("cmbFPAS"), 1, [&e] { return De(e, e.ValidarFPAS()); }},
        {C("cmbSimples"), 1, [&e] { return Se(e.Simples <= 0, "0125"); }},
        {C("cmbSimples"), 1, [&e] { return De(e, e.ValidarSimples()); }},
        {C("cmbFPAS"), 1, [&e] { return Se(!ConferirFPAS(e), "0429"); }},
    };
    passos.insert(passos.end(), resto.begin(), resto.end());
    return Primeira(passos);
}

namespace
{

// The month-before pay cannot be typed when the bond starts and ends in the same month.
// The first of the three pays that holds 0 and can be typed.
QString RemuneracaoZerada(const TVinculo &v, const TRescisao &r)
{
    // An admission and movement in the same month skip the month-before pay. With that pay 0 in
    // the same month and the rescission pay 500, the field is EdtAvisoPrevio.
    if (r.RemuneracaoAnterior == 0.0 && !MesmoMes(v.DataAdmissao, v.DataMovimentacao))
        return C("edtAntResc");
    if (r.RemuneracaoRescisao == 0.0)
        return C("edtRescisao");
    return C("EdtAvisoPrevio");
}

std::vector<TPasso> PassosTrabalhador(TTrabalhador &t, TVinculo &v, const TDigitacaoTrabalhador &d)
{
    // When the option is locked, its failures point at the admission, the editable field they
    // depend on.
    const QString opcao = d.OpcaoTravada ? C("dtAdmissao") : C("dtOpcao");
    // Each date's typed state is checked before its record check, so an empty or unreadable date
    // gets its own code instead of a code about DataVazia or DataInvalida.
    return {
        {C("edtPisPasep"), 1, [&t] { return De(t, t.ValidarPIS()); }},
        {C("edtCPF"), 1, [&t] { return De(t, t.ValidarCPF()); }},
        {C("cmbCategoria"), 1, [&v] { return De(v, v.ValidarCategoria(false)); }},
        {C("edtNome"), 1, AteTamanho([&t] { return De(t, t.ValidarNome()); }, t.Nome, 70, "0093")},
        {C("cmbSexo"), 1, [&t] { return De(t, t.ValidarSexo()); }},
        {C("cmbGrauIns"), 1, [&t] { return De(t, t.ValidarGrauInstrucao()); }},
        {C("cmbCBO"), 1, [&v] { return De(v, v.ValidarCBO()); }},
        {C("edtCTPS"), 1, AteTamanho([&t] { return De(t, t.ValidarCTPS(true)); }, t.CTPS, 7, "0099")},
        {C("edtSerie"), 1, AteTamanho([&t] { return De(t, t.ValidarSerieCTPS(true)); }, t.SerieCTPS, 5, "0119")},
        {C("dtDataNasc"), 1, [&d] { return Digitada(d.Nascimento, "0329", "0055"); }},
        {C("dtDataNasc"), 1, [&t] { return De(t, t.ValidarDataNascimento()); }},
        {C("dtAdmissao"), 1, [&d] { return Digitada(d.Admissao, "0039", "0046"); }},
        {C("dtAdmissao"), 1, [&v] { return De(v, v.ValidarDataAdmissao(true)); }},
        {opcao, 1, [&d] { return Digitada(d.Opcao, "0057", "0060"); }},
        {opcao, 1, [&v] { return De(v, v.ValidarDataOpcao()); }},
        {C("dtMovimentacao"), 1, [&d] { return Digitada(d.Movimentacao, "0050", "0051"); }},
        {C("dtMovimentacao"), 1, [&v] { return De(v, v.ValidarDataMovimentacao()); }},
        {C("cmbMovimentacao"), 1, [&v] { return De(v, v.ValidarMovimentacao()); }},
        {C("cmbAviso"), 1, [&v] { return De(v, v.ValidarAvisoPrevio()); }},
        {C("dtAviso"), 1, [&v] { return De(v, v.ValidarDataInicioAviso()); }},
        {C("edtHTrab"), 1, [&v] { return De(v, v.ValidarHorasSemanais()); }},
        {C("cmbVagas"), 1, [&v] { return De(v, v.ValidarReposicaoVagas()); }},
        {C("cmbSaque"), 1, [&v] { return De(v, v.ValidarCodigoSaque()); }},
        {C("cmbTipo"), 2, [&v, &d] { return d.TomadorEscolhido ? De(v, v.ValidarTipoInscricaoTomador()) : QString(); }},
        {C("edtInscricao"), 2, [&v] { return De(v, v.ValidarInscricaoTomador()); }},
        {C("edtBanco"), 2, [&v] { return De(v, v.ValidarBanco()); }},
        {C("edtAgencia"), 2, AteTamanho([&v] { return De(v, v.ValidarAgencia()); }, v.Agencia, 4, "0023")},
        {C("edtConta"), 2, AteTamanho([&v] { return De(v, v.ValidarConta()); }, v.Conta, 13, "0150")},
    };
}

// The pension of that kind above what its field holds.
bool PensaoAcima(const TRescisao &r, char tipo, double maximo)
{
    // Compares the trimmed, uppercased kind with one letter, so "p" counts as 'P'.
    return r.TipoPensao.trimmed().toUpper() == QLatin1Char(tipo) && r.ValorPensao > maximo;
}

std::vector<TPasso> PassosRescisao(TVinculo &v, TRescisao &r, const TDigitacaoTrabalhador &d)
{
    // RemuneracaoZerada is evaluated while the list is built, after Trabalhador has set the bond
    // data, to choose where the shared remuneration check points.
    return {
        {C("dtDissidio"), 2, [&d] { return Se(d.Dissidio == TDataDigitada::Invalida, "0048"); }},
        {C("dtDissidio"), 2,
         [&r] { return Datas::Vazia(r.DataDissidio) ? QString() : De(r, r.ValidarDataDissidio()); }},
        {C("edtVrDissidio"), 2, [&r] { return De(r, r.ValidarValorDissidio()); }},
        {RemuneracaoZerada(v, r), 2, [&r] { return De(r, r.ValidarRemuneracoesI3(true)); }},
        {C("edtAntResc"), 2, [&r] { return De(r, r.ValidarRemuneracaoAnterior()); }},
        {C("edtRescisao"), 2, [&r] { return De(r, r.ValidarRemuneracaoRescisao()); }},
        {C("EdtAvisoPrevio"), 2, [&r] { return De(r, r.ValidarAvisoPrevioIndenizado()); }},
        {C("CmbIndPensao"), 2, [&r] { return De(r, r.ValidarTipoPensao()); }},
        {C("edtValorPensao"), 2, [&r] { return De(r, r.ValidarPensaoPercentual()); }},
        {C("edtValorPensao"), 2, [&r] { return Se(PensaoAcima(r, 'P', PercentualPensaoMaximo), "0378"); }},
        {C("edtValorPensao"), 2, [&r] { return De(r, r.ValidarPensaoValor()); }},
        {C("edtValorPensao"), 2, [&r] { return Se(PensaoAcima(r, 'V', ValorPensaoMaximo), ValorInvalido); }},
        // The employer's balance has no check of its own but must be an amount.
        {C("EdtSaldoRescInfoEmp"), 2, [] { return QString(); }},
    };
}

// Where a failure of the bank account check points: the agency, the bank or the account.
void ApontarConta(TFalhaCadastro &falha)
{
    if (falha.Campo != QLatin1String("edtConta"))
        return;
    // The account check can report a bad agency or bank, which must be fixed in those fields.
    if (falha.Codigo == QLatin1String("0023"))
        falha.Campo = C("edtAgencia");
    else if (falha.Codigo == QLatin1String("0032"))
        falha.Campo = C("edtBanco");
}

// Category codes about the movement point at the movement; a birth date after the admission at
// the birth date.
void ApontarCampo(TFalhaCadastro &falha)
{
    // A passing result has an empty field and code, so none of these remaps applies.
    ApontarConta(falha);
    if (falha.Campo == QLatin1String("cmbCategoria") &&
        (falha.Codigo == QLatin1String("0406") || falha.Codigo == QLatin1String("0433")))
        falha.Campo = C("cmbMovimentacao");
    if (falha.Campo == QLatin1String("dtAdmissao") && falha.Codigo == QLatin1String("0443"))
        falha.Campo = C("dtDataNasc");
}

} // namespace

TFalhaCadastro Trabalhador(TTrabalhador &t, const TDigitacaoTrabalhador &digitacao)
{
    TVinculo &v = t.Vinculo();
    // ValoresInvalidos is passed here too, although only the rescission list holds amount fields.
    TFalhaCadastro falha = Primeira(PassosTrabalhador(t, v, digitacao), digitacao.ValoresInvalidos);
    if (!falha.Falhou()) {
        // The rescission checks read the bond as typed, which may not be stored yet.
        TRescisao &r = v.Rescisao();
        // Copies the typed key into the rescission's key part, so its checks see the bond as
        // typed.
        static_cast<TChaveVinculo &>(r) = v.Chave();
        r.DefinirDadosVinculo({v.CodigoMovimentacao, v.DataMovimentacao, v.AvisoPrevio});
        falha = Primeira(PassosRescisao(v, r, digitacao), digitacao.ValoresInvalidos);
    }
    ApontarCampo(falha);
    return falha;
}

} // namespace ConferenciaCadastro
