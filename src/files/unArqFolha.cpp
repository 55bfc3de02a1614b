/*
 * Imports a fixed-width payroll file whose lines are a responsible party "00", employers "10",
 * worker bonds "40", their complements "43" to "45" and a trailer "90". Importar runs passes in
 * order: PrepararLinhas tidies the lines, ValidarEstrutura and ValidarChaves check shape, order
 * and keys, ValidarRegistros checks each field, and GravarRegistros stores everything in one
 * transaction. The per-line summaries in m_resumos are filled by the structure pass and read by
 * every later pass and by each finding. Every pass polls Passo for cancellation, and m_achados
 * counts findings so a pass can tell whether it added any. In the store pass, rewrites of bonds
 * already registered are batched and sent at the next employer line or at the trailer.
 */
#include "unArqFolha.h"

#include "unEmpresa.h"
#include "unEndereco.h"
#include "unExcecoes.h"
#include "unRescisao.h"
#include "unResponsavel.h"
#include "unTComplementoSaldo.h"
#include "unTrabalhador.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <functional>

using U = TUtilitarios;

namespace
{

// Message codes left in Mensagem: the findings one when the checks recorded something, the
// database one when storing raises, and one that a raised error keeps as it is.
const QString kAchados = QStringLiteral("0209");
const QString kErroBanco = QStringLiteral("0144");
const QString kMensagemInexistente = QStringLiteral("0396");

// Columns are 1-based as in the layout, so Pos(linha, 3, 1) reads the third character; past the
// end of the line mid gives a shorter or empty string.
QString Pos(const QString &linha, int inicio, int tamanho)
{
    return linha.mid(inicio - 1, tamanho);
}

// Only trailing whitespace goes; leading blanks stay part of the text.
QString TextoCampo(const QString &linha, int inicio, int tamanho)
{
    QString texto = Pos(linha, inicio, tamanho);
    while (!texto.isEmpty() && texto.back().isSpace())
        texto.chop(1);
    return texto;
}

// An empty field is never digits, whatever SomenteNumeros says of an empty text.
bool Digitos(const QString &texto)
{
    return !texto.isEmpty() && U::SomenteNumeros(texto);
}

// A date field: blanks or zeros are no date; otherwise "ddmmyyyy" or DataInvalida.
TDateTime LerData(const QString &campo)
{
    // The blank test comes first, so an all-blank date reads as the empty date rather than as an
    // invalid one.
    if (campo.trimmed().isEmpty())
        return DataVazia;
    if (!Digitos(campo))
        return DataInvalida;
    return U::TextoParaData(campo, false);
}

// A field of digits as a whole number; 0 when it is not one (its finding is the check's).
qint64 LerNumero(const QString &campo)
{
    // A value of "000000000012345" gives 12345; a field with blanks or letters gives 0, which the
    // store pass only meets after the checks recorded it.
    return Digitos(campo) ? campo.toLongLong() : 0;
}

// A complement's competence "yyyymm": 0 when blank (an empty pair), -1 when it is not six digits.
// The checks and the store read it here alike, so that a competence the checks accept is stored.
qint64 LerCompetencia(const QString &campo)
{
    // "202103" gives 202103 and a blank field gives 0; "2021 3" and "20213" give -1. Whether the
    // month itself is valid is left to ValidarCompetencia.
    if (campo.trimmed().isEmpty())
        return 0;
    return campo.size() == 6 && Digitos(campo) ? campo.toLongLong() : -1;
}

// An amount of two implied decimals, scaled once.
double LerValor(const QString &campo)
{
    // "000000000012345" gives 12345 / 100 = 123.45; a field that is not digits gives 0.0.
    return static_cast<double>(LerNumero(campo)) / 100.0;
}

// The bond line and its complement lines all carry the worker's key columns.
bool EhTrabalhador(const QString &registro)
{
    return registro == QLatin1String("40") || registro == QLatin1String("43") || registro == QLatin1String("44") ||
           registro == QLatin1String("45");
}

bool EhComplemento(const QString &registro)
{
    return registro == QLatin1String("43") || registro == QLatin1String("44") || registro == QLatin1String("45");
}

// "0131" gives 131; an empty or non-numeric message gives 0, which Conferir takes as no finding to
// record.
int Codigo(const QString &mensagem)
{
    return mensagem.toInt();
}

// The code of a rule that no record class holds.
class TRegra : public TNegocio
{
public:
    // Its Mensagem is set by the inline rules of ValidarResponsavel and ValidarVinculo, and
    // Conferir reads the finding code from it as from any other record.
    void LiberarObjetos() override { Mensagem.clear(); }
};

// The bond key of the first five columns of a row.
TChaveVinculo LerChave(const TResultado &linha)
{
    // The column order must match the SELECT in LerCadastro: type, inscription, PIS, category and
    // admission date.
    TChaveVinculo chave;
    chave.TipoInscricao = static_cast<int>(linha.Campo(0).AsInteger());
    chave.Inscricao = linha.Campo(1).AsInteger();
    chave.PIS = linha.Campo(2).AsInteger();
    chave.Categoria = static_cast<int>(linha.Campo(3).AsInteger());
    chave.DataAdmissao = linha.Campo(4).AsDateTime();
    return chave;
}

// The first pair of a complement record and the width of each pair.
constexpr int kInicioPares = 54;
// With 14 pairs of 21 columns from column 54 the last pair ends at column 54 + 14 × 21 - 1 = 347,
// and the reserved blanks of a complement start at 348.
constexpr int kTamanhoPar = 21;
constexpr int kPares = 14;

} // namespace

// ------------------------------------------------------------------------------ life

TArqFolha::TArqFolha()
{
    // Inicializar sets the file type again, because each import starts with it.
    TipoArquivo = TipoArquivoFolha;
}

TArqFolha::~TArqFolha() = default;

// Resets every per-import member so that the same object can run Importar again; the indices at
// the end use -1 for no line yet.
void TArqFolha::Inicializar()
{
    TipoArquivo = TipoArquivoFolha;
    m_resumos.clear();
    m_admissoes.clear();
    m_totais = TTotaisFolha();
    m_cancelado = false;
    m_achados = 0;
    m_competencias.clear();
    m_fpasEmpresa.clear();
    m_empresasCadastradas.clear();
    m_vinculosCadastrados.clear();
    m_trabalhadoresCadastrados.clear();
    m_competenciaGravando.clear();
    m_saldosAtualizar.clear();
    // The rewrites are kept in several lists, and each of them is emptied while the container
    // itself is kept.
    for (auto &linhas : m_alteracoes)
        linhas.clear();
    m_pisAlterados.clear();
    m_linhaEmpresa = m_linhaAlteracoes = m_linhaFalha = -1;
}

// Drops the four record objects that Importar creates; they are null afterwards until the next
// Importar makes new ones.
void TArqFolha::LiberarObjetos()
{
    m_responsavel.reset();
    m_empresa.reset();
    m_trabalhador.reset();
    m_complemento.reset();
}

// Every finding passes here, so the passes can compare m_achados before and after to tell whether
// they added any.
void TArqFolha::RegistrarInconsistencia(const TCamposInconsistencia &campos, int codigo, int linha)
{
    ++m_achados;
    TArquivo::RegistrarInconsistencia(campos, codigo, linha);
}

// ------------------------------------------------------------------------------ the run

bool TArqFolha::Importar()
{
    // Runs with a local monitor of its own, which no caller can cancel.
    TAcompanhamento ninguem;
    return Importar(ninguem);
}

bool TArqFolha::Importar(TAcompanhamento &acompanhamento)
{
    Inicializar();
    Mensagem.clear();
    // The monitor is only borrowed: the pointer is cleared again before returning.
    m_acompanhamento = &acompanhamento;
    m_responsavel = std::make_unique<TResponsavel>();
    m_empresa = std::make_unique<TEmpresa>();
    m_trabalhador = std::make_unique<TTrabalhador>();
    m_complemento = std::make_unique<TComplementoSaldo>();
    // The responsible party, employer, worker and complement objects, and the bonds nested in the
    // last two, all get Carregar switched off before any pass uses them.
    for (TNegocio *registro : std::initializer_list<TNegocio *>{m_responsavel.get(), m_empresa.get(),
                                                                m_trabalhador.get(), m_complemento.get()})
        registro->Carregar = false;
    m_trabalhador->Vinculo().Carregar = false;
    m_complemento->Vinculo().Carregar = false;

    bool ok = false;
    // An EErro raised anywhere in the passes ends up here; the cleanup below then runs whichever
    // way Executar ended.
    try {
        ok = Executar();
    } catch (const EErro &) {
        // A finding that could not be recorded ends the import; the store pass rolled back.
        if (Mensagem != kMensagemInexistente)
            Mensagem = kErroBanco;
        ok = false;
    }
    LiberarObjetos();
    // The file is closed and the record objects released before the result is returned, on success
    // and on failure alike.
    Fechar();
    m_acompanhamento = nullptr;
    return ok;
}

bool TArqFolha::Passo()
{
    // Once the monitor reports cancellation, m_cancelado stays set, and every pass that calls
    // Passo stops at its next line.
    if (m_acompanhamento->Cancelado()) {
        m_cancelado = true;
        return false;
    }
    return true;
}

bool TArqFolha::Executar()
{
    TAcompanhamento &acompanhamento = *m_acompanhamento;
    // When the earlier findings cannot be cleared, the import stops before the file is even
    // opened.
    if (!LimparInconsistencias())
        return false;
    acompanhamento.Fase(1);
    if (!AbrirLeitura()) {
        RegistrarEstrutura(CodigoFalhaLeitura(), 0);
        Mensagem = kAchados;
        return false;
    }
    PrepararLinhas();
    // Structure (reading and order), keys, records and storing: one step per line each.
    acompanhamento.DefinirMaximo(static_cast<int>(5 * Linhas.size()));

    // A cancelled run ends with no message; otherwise any recorded finding, or an empty message,
    // makes it 0209, so only a message set without a finding is kept as it is.
    const auto parar = [this]() {
        if (m_cancelado)
            Mensagem.clear();
        else if (Mensagem.isEmpty() || m_achados > 0)
            Mensagem = kAchados;
        return false;
    };
    // The key check only runs when the structure passed, because the key columns it reads come
    // from the summaries the structure pass filled.
    if (!ValidarEstrutura() || !ValidarChaves())
        return parar();
    acompanhamento.Fase(5);
    acompanhamento.Fase(2);
    // Field checks run only when structure and keys had no finding, and storing only when the
    // field checks had none either.
    if (!ValidarRegistros())
        return parar();
    acompanhamento.Fase(6);
    // GravarRegistros has already recorded its finding and set 0250 or 0372; a cancelled store
    // ends with no message instead.
    if (!GravarRegistros()) {
        if (m_cancelado)
            Mensagem.clear();
        return false;
    }
    acompanhamento.Fase(7);
    // Success leaves Mensagem empty.
    Mensagem.clear();
    return true;
}

void TArqFolha::PrepararLinhas()
{
    // A line cut short at the end of the file is no record: the trailing lines without their
    // closing "*" go.
    while (!Linhas.isEmpty()) {
        // The copy is trimmed only to find the closing star; the line in Linhas keeps its trailing
        // blanks.
        QString ultima = Linhas.back();
        while (!ultima.isEmpty() && ultima.back().isSpace())
            ultima.chop(1);
        // The last line that holds a star at column TamanhoRegistro ends the trimming; each line
        // after it is dropped, including an empty line left by a final line break.
        if (ultima.size() >= TamanhoRegistro && ultima.at(TamanhoRegistro - 1) == QLatin1Char('*'))
            break;
        Linhas.removeLast();
    }
    // Editors drop trailing blanks: a shorter line reads as if they were there, and its missing
    // "*" is found by the record checks. A longer one keeps its length and fails the same check.
    // A byte that is no text (a control character) becomes a blank, so that no field or finding
    // carries it, and the first one is reported by the structure check.
    m_controle = {};
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        QString &linha = Linhas[i];
        for (qsizetype c = 0; c < linha.size(); ++c) {
            if (linha.at(c).category() != QChar::Other_Control)
                continue;
            if (m_controle.linha < 0)
                m_controle = {static_cast<int>(i), static_cast<int>(c + 1)};
            linha[c] = QLatin1Char(' ');
        }
        if (linha.size() < TamanhoRegistro)
            linha = linha.leftJustified(TamanhoRegistro, QLatin1Char(' '));
    }
    // One summary per line, indexed like Linhas, filled in by Resumir.
    m_resumos.resize(Linhas.size());
}

// ------------------------------------------------------------------------------ findings

void TArqFolha::Registrar(int indice, int codigo, const QString &conteudo)
{
    const TRegRegistro vazio;
    const TRegRegistro &responsavel =
        !m_resumos.isEmpty() && m_resumos[0].Registro == QLatin1String("00") ? m_resumos[0] : vazio;
    const TRegRegistro &r = indice >= 0 && indice < m_resumos.size() ? m_resumos[indice] : vazio;
    TCamposInconsistencia campos{.Conteudo = conteudo,
                                 .Registro = r.Registro,
                                 .TipoInscricaoResponsavel = responsavel.TipoInscricao,
                                 .InscricaoResponsavel = responsavel.Inscricao,
                                 .RazaoSocialResponsavel = responsavel.RazaoSocial};
    if (r.Registro == QLatin1String("10") || EhTrabalhador(r.Registro)) {
        campos.TipoInscricaoEmpresa = r.TipoInscricao;
        campos.InscricaoEmpresa = r.Inscricao;
        campos.RazaoSocial = r.RazaoSocial;
    }
    if (EhTrabalhador(r.Registro)) {
        campos.PIS = r.PIS;
        campos.Admissao = r.Admissao;
        campos.Categoria = r.Categoria;
        campos.NomeEmpregado = r.NomeEmpregado;
    }
    RegistrarInconsistencia(campos, codigo, indice + 1);
}

void TArqFolha::RegistrarEstrutura(int codigo, int linha)
{
    const TRegRegistro vazio;
    const TRegRegistro &responsavel =
        !m_resumos.isEmpty() && m_resumos[0].Registro == QLatin1String("00") ? m_resumos[0] : vazio;
    // Only the codes for a file that could not be opened or is too large carry the file name as
    // content.
    RegistrarInconsistencia(
        {.Conteudo = codigo == CodigoNaoAberto || codigo == CodigoTamanhoExcedido ? NomeArquivo : QString(),
         .TipoInscricaoResponsavel = responsavel.TipoInscricao,
         .InscricaoResponsavel = responsavel.Inscricao,
         .RazaoSocialResponsavel = responsavel.RazaoSocial},
        codigo, linha);
}

// ------------------------------------------------------------------------------ structure

void TArqFolha::Resumir(int indice)
{
    // Stores the fields that findings and later passes need, at the columns of the line's own
    // record type.
    const QString &linha = Linhas[indice];
    TRegRegistro &r = m_resumos[indice];
    r.Registro = Pos(linha, 1, 2);
    if (r.Registro == QLatin1String("00")) {
        r.TipoInscricao = Pos(linha, 55, 1);
        r.Inscricao = Pos(linha, 56, 14);
        r.RazaoSocial = TextoCampo(linha, 70, 30);
        return;
    }
    // The trailer has no key columns to summarize.
    if (r.Registro == QLatin1String("90"))
        return;
    r.TipoInscricao = Pos(linha, 3, 1);
    r.Inscricao = Pos(linha, 4, 14);
    if (r.Registro == QLatin1String("10")) {
        r.RazaoSocial = TextoCampo(linha, 54, 40);
        return;
    }
    // A worker line: the employer's name of the last "10"; a complement takes its worker from the
    // last "40". Lines are summed up in order, so the line before carries both.
    const TRegRegistro vazio;
    // The line before a "40" is a "10" or another worker line, both of which carry the employer's
    // name, so one copy of the name is enough.
    const TRegRegistro &anterior = indice > 0 ? m_resumos[indice - 1] : vazio;
    r.RazaoSocial = anterior.RazaoSocial;
    r.PIS = Pos(linha, 33, 11);
    r.Admissao = Pos(linha, 44, 8);
    r.Categoria = Pos(linha, 52, 2);
    if (r.Registro == QLatin1String("40")) {
        r.NomeEmpregado = TextoCampo(linha, 54, 70);
        r.DataNascimento = Pos(linha, 139, 8);
        r.CodigoMovimentacao = TextoCampo(linha, 163, 2).toUpper();
        return;
    }
    // A complement copies the worker's name, birth date and movement code from the worker line
    // before it; after any other line they stay empty.
    if (EhTrabalhador(anterior.Registro)) {
        r.NomeEmpregado = anterior.NomeEmpregado;
        r.DataNascimento = anterior.DataNascimento;
        r.CodigoMovimentacao = anterior.CodigoMovimentacao;
    }
}

bool TArqFolha::ValidarEstrutura()
{
    const int n = static_cast<int>(Linhas.size());
    const auto tipo = [this](int i) { return Pos(Linhas[i], 1, 2); };
    if (n > 0 && tipo(0) == QLatin1String("00"))
        Resumir(0);
    // The minimum file is "00", "10", "40" in its first three lines and "90" as its last, which
    // makes four lines at least.
    if (n < 4 || tipo(0) != QLatin1String("00") || tipo(1) != QLatin1String("10") || tipo(2) != QLatin1String("40") ||
        tipo(n - 1) != QLatin1String("90")) {
        RegistrarEstrutura(385, 0);
        Mensagem = QStringLiteral("0385");
        return false;
    }
    // The control character is reported only once the shape passed, on its own line, which is
    // summarized first so the finding carries that line's context.
    if (m_controle.linha >= 0) {
        Resumir(m_controle.linha);
        Registrar(m_controle.linha, 385, QStringLiteral("Caractere de controle na posição %1").arg(m_controle.coluna));
        Mensagem = QStringLiteral("0385");
        return false;
    }
    static const QStringList conhecidos = {QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("40"),
                                           QStringLiteral("43"), QStringLiteral("44"), QStringLiteral("45"),
                                           QStringLiteral("90")};
    // The first pass summarizes every line in order, which Resumir needs because it copies from
    // the line before; it stops at the first unknown record type.
    for (int i = 0; i < n; ++i) {
        if (!Passo())
            return false;
        if (!conhecidos.contains(tipo(i))) {
            // The unknown type is put into the summary by hand, because the line is not summarized
            // and the finding would otherwise show no record type.
            m_resumos[i].Registro = tipo(i);
            Registrar(i, 113, tipo(i));
            return false;
        }
        Resumir(i);
        m_acompanhamento->Avancar();
    }
    bool viuCabecalho = false;
    bool viuTrailer = false;
    // The second pass checks order: a single "00", a single "90" that ends the file, every "10"
    // followed by a "40", and every worker line followed by a "10", another worker line or the
    // "90".
    for (int i = 0; i < n; ++i) {
        if (!Passo())
            return false;
        const QString &registro = m_resumos[i].Registro;
        const QString proximo = i + 1 < n ? m_resumos[i + 1].Registro : QString();
        if ((registro == QLatin1String("00") && viuCabecalho) || (registro == QLatin1String("90") && viuTrailer)) {
            Registrar(i, 135, registro);
            Mensagem = QStringLiteral("0385");
            return false;
        }
        viuCabecalho = viuCabecalho || registro == QLatin1String("00");
        viuTrailer = viuTrailer || registro == QLatin1String("90");
        if (registro == QLatin1String("90") && i != n - 1) {
            Registrar(i, 135, registro);
            return false;
        }
        const bool seguinteValido =
            registro == QLatin1String("10") ? proximo == QLatin1String("40")
            : EhTrabalhador(registro)
                ? proximo == QLatin1String("10") || EhTrabalhador(proximo) || proximo == QLatin1String("90")
                : true;
        if (!seguinteValido) {
            // The finding goes on the line that is out of place: a "10" followed by a "43" gives
            // finding 135 on the "43".
            Registrar(i + 1, 135, proximo);
            return false;
        }
        m_acompanhamento->Avancar();
    }
    return true;
}

// ------------------------------------------------------------------------------ keys

bool TArqFolha::ValidarChaves()
{
    // Unlike the structure pass, this one goes through every line and records every key finding
    // before returning.
    const int antes = m_achados;
    for (int i = 0; i < m_resumos.size(); ++i) {
        if (!Passo())
            return false;
        const TRegRegistro &r = m_resumos[i];
        if (r.Registro != QLatin1String("90")) {
            // A non-numeric type gives its own format finding; otherwise the employer's rule for
            // the type runs.
            if (!Digitos(r.TipoInscricao)) {
                Registrar(i, 11, QStringLiteral("Tipo de Inscrição: ") + r.TipoInscricao);
            } else {
                m_empresa->TipoInscricao = r.TipoInscricao.toInt();
                if (!m_empresa->ValidarTipoInscricao())
                    Registrar(i, Codigo(m_empresa->Mensagem), r.TipoInscricao);
            }
            if (!Digitos(r.Inscricao)) {
                Registrar(i, 11, QStringLiteral("Inscrição: ") + r.Inscricao);
            } else if (Digitos(r.TipoInscricao)) {
                m_empresa->Inscricao = r.Inscricao;
                if (!m_empresa->ValidarInscricao())
                    Registrar(i, Codigo(m_empresa->Mensagem), r.Inscricao);
            }
        }
        if (EhTrabalhador(r.Registro)) {
            if (!Digitos(r.PIS)) {
                Registrar(i, 11, QStringLiteral("PIS/PASEP: ") + r.PIS);
            } else {
                m_trabalhador->PIS = r.PIS;
                if (!m_trabalhador->ValidarPIS())
                    Registrar(i, Codigo(m_trabalhador->Mensagem), r.PIS);
            }
            // An empty admission date passes here; a date that does not read gives 212 and one
            // before 1 January 1900 gives 43.
            const TDateTime admissao = LerData(r.Admissao);
            if (admissao == DataInvalida)
                Registrar(i, 212, QStringLiteral("Data de Admissão: ") + r.Admissao);
            else if (!Datas::Vazia(admissao) && admissao < Datas::Codificar(1900, 1, 1))
                Registrar(i, 43, r.Admissao);
            if (!Digitos(r.Categoria))
                Registrar(i, 11, QStringLiteral("Categoria: ") + r.Categoria);
        }
        m_acompanhamento->Avancar();
    }
    // True only when this pass recorded nothing.
    return m_achados == antes;
}

// ------------------------------------------------------------------------------ records

bool TArqFolha::ValidarRegistros()
{
    const int antes = m_achados;
    // The admissions of the whole file, for the birth-date check of each worker.
    m_admissoes.clear();
    // The PIS and admission of every "40" in the file, gathered before any line is checked, so
    // that each bond's admission check sees all of them.
    for (const TRegRegistro &r : std::as_const(m_resumos))
        if (r.Registro == QLatin1String("40"))
            m_admissoes.append({LerNumero(r.PIS), LerData(r.Admissao)});

    // The known register and the rates are read from the database once; the bond and its
    // rescission then use them through pointers to these members.
    LerCadastroConhecido();
    TVinculo &vinculo = m_trabalhador->Vinculo();
    vinculo.DefinirCadastroConhecido(&m_conhecido);
    vinculo.Rescisao().DefinirAliquotas(&m_aliquotas);
    const TMemoriaReferencias referencias;

    qint64 empresaAnterior = -1;
    int indiceEmpresa = -1;
    int indiceVinculo = -1;
    for (int i = 0; i < m_resumos.size(); ++i) {
        if (!Passo())
            return false;
        const TRegRegistro &r = m_resumos[i];
        if (r.Registro == QLatin1String("10")) {
            // Type times 10^14 plus the 14-digit inscription keeps the type as the leading digit:
            // type 1 with inscription 12345678000190 gives 112345678000190. Employers must rise
            // strictly in this order.
            const qint64 chave = LerNumero(r.TipoInscricao) * 100000000000000LL + LerNumero(r.Inscricao);
            if (chave < empresaAnterior) {
                Registrar(i, 232, r.TipoInscricao + r.Inscricao);
                return false;
            }
            if (chave == empresaAnterior) {
                Registrar(i, 386, r.TipoInscricao + r.Inscricao);
                return false;
            }
            empresaAnterior = chave;
            indiceEmpresa = i;
            // Bond order is checked only within one employer, so it starts again here.
            indiceVinculo = -1;
            ValidarEmpresa(i);
        } else if (r.Registro == QLatin1String("40")) {
            // The employer index is always set by now, since the structure pass put a "10" right
            // before the first "40".
            const TRegRegistro &empresa = m_resumos[indiceEmpresa];
            if (r.TipoInscricao != empresa.TipoInscricao || r.Inscricao != empresa.Inscricao) {
                Registrar(i, 349, r.TipoInscricao + r.Inscricao);
                return false;
            }
            if (indiceVinculo >= 0) {
                const TRegRegistro &a = m_resumos[indiceVinculo];
                // Bonds are ordered by PIS, then admission date, then category as numbers: with
                // PIS and admission equal, category 01 after 05 is out of order (232) and a second
                // 05 is a duplicate (359).
                const auto ordem = [](const TRegRegistro &x) {
                    const TDateTime admissao = LerData(x.Admissao);
                    return std::make_tuple(LerNumero(x.PIS), admissao, LerNumero(x.Categoria));
                };
                if (ordem(r) < ordem(a)) {
                    Registrar(i, 232, r.PIS);
                    return false;
                }
                if (ordem(r) == ordem(a)) {
                    Registrar(i, 359, r.PIS);
                    return false;
                }
            }
            indiceVinculo = i;
            ValidarVinculo(i);
        } else if (EhComplemento(r.Registro)) {
            // A complement must repeat the key of the last "40" exactly as text, zeros and blanks
            // included.
            const TRegRegistro &v = m_resumos[indiceVinculo];
            if (r.TipoInscricao != v.TipoInscricao || r.Inscricao != v.Inscricao || r.PIS != v.PIS ||
                r.Categoria != v.Categoria || r.Admissao != v.Admissao) {
                Registrar(i, 349, r.PIS);
                return false;
            }
            ValidarComplemento(i);
        } else if (r.Registro == QLatin1String("00")) {
            ValidarResponsavel(i);
        } else {
            ValidarTrailer(i);
        }
        m_acompanhamento->Avancar();
    }
    return m_achados == antes;
}

void TArqFolha::Reservado(int indice, int inicio, int fim, bool zeros, int codigo)
{
    // Both ends are inclusive, so columns 348 to 359 are 12 characters; zeros checks for "0" and
    // otherwise the field must be blank.
    const QString campo = Pos(Linhas[indice], inicio, fim - inicio + 1);
    const bool ok = zeros ? U::TodosZeros(campo, static_cast<int>(campo.size())) : U::Vazio(campo);
    if (!ok)
        Registrar(indice, codigo, QStringLiteral("Posições %1 a %2: ").arg(inicio).arg(fim) + campo.trimmed());
}

void TArqFolha::Asterisco(int indice)
{
    const QString &linha = Linhas[indice];
    QString resto = linha.mid(TamanhoRegistro);
    // The star must be at the last column and only blanks may follow it; the finding shows the
    // trimmed length of the line.
    if (linha.at(TamanhoRegistro - 1) != QLatin1Char('*') || !resto.trimmed().isEmpty())
        Registrar(indice, 211, QStringLiteral("Tamanho: %1").arg(linha.trimmed().size()));
}

namespace
{

// One check of a record: its field must read first (a numeric field, a date) and the record's
// check then runs on the value the record holds; a field that does not read gives its own finding
// and its check is skipped.
struct TConferencia {
    TConferencia(const char *rotulo_, int inicio_, int tamanho_, bool data_, TNegocio *registro_,
                 std::function<bool()> validar_, std::function<QString()> conteudo_ = {})
        : rotulo(rotulo_), inicio(inicio_), tamanho(tamanho_), data(data_), registro(registro_),
          validar(std::move(validar_)), conteudo(std::move(conteudo_))
    {
    }
    const char *rotulo; // caption of the field's format finding; null: no format to check
    int inicio;         // where the field is
    int tamanho;
    bool data; // a date field (212) rather than a number (11)
    // The record whose Mensagem gives the code of a failed check.
    TNegocio *registro;
    // Empty for a field that only has its format checked.
    std::function<bool()> validar;
    std::function<QString()> conteudo; // of the check's finding; the field when null
};

} // namespace

// Runs the checks of one line in order; true when every one passed.
static bool Conferir(const QString &linha, const std::vector<TConferencia> &conferencias,
                     const std::function<void(int, const QString &)> &registrar)
{
    // Every check runs even after one failed, so a single line can give several findings.
    bool tudoOk = true;
    for (const TConferencia &c : conferencias) {
        // A size of 0 reads no field, so that check has no format test and its finding takes its
        // content from conteudo.
        const QString campo = c.tamanho > 0 ? Pos(linha, c.inicio, c.tamanho) : QString();
        if (c.rotulo) {
            // A blank date reads as the empty date and passes the format test, while a blank
            // number fails it.
            const bool legivel = c.data ? LerData(campo) != DataInvalida : Digitos(campo);
            if (!legivel) {
                registrar(c.data ? 212 : 11, QString::fromUtf8(c.rotulo) + campo);
                tudoOk = false;
                continue;
            }
        }
        if (c.validar && !c.validar()) {
            const int codigo = Codigo(c.registro->Mensagem);
            // A failed check with no numeric message records nothing but still marks the line as
            // failed.
            if (codigo > 0)
                registrar(codigo, c.conteudo ? c.conteudo() : campo.trimmed());
            tudoOk = false;
        }
    }
    return tudoOk;
}

namespace
{

// Where a party's fields stand on its record: the responsible party's "00" and the employer's "10".
struct TColunasParte {
    // The 1-based first column of each field; the telephone field is 12 characters, DDD first.
    int tipo, inscricao, razaoSocial, tamanhoRazao, logradouro, bairro, cep, localidade, uf, telefone;
};
// For the responsible party the DDD is at columns 220 to 223 and the number at 224 to 231.
constexpr TColunasParte kColunasResponsavel{55, 56, 70, 30, 120, 170, 190, 198, 218, 220};
constexpr TColunasParte kColunasEmpresa{3, 4, 54, 40, 94, 144, 164, 172, 192, 194};

void LerParte(TEstabelecimento &parte, const QString &linha, const TColunasParte &c)
{
    // The party is released first, and every field read below is then set from this line.
    parte.LiberarObjetos();
    parte.TipoInscricao = static_cast<int>(LerNumero(Pos(linha, c.tipo, 1)));
    parte.Inscricao = Pos(linha, c.inscricao, 14);
    parte.RazaoSocial = TextoCampo(linha, c.razaoSocial, c.tamanhoRazao);
    TEndereco &e = parte.Endereco();
    e.Logradouro = TextoCampo(linha, c.logradouro, 50);
    e.Bairro = TextoCampo(linha, c.bairro, 20);
    e.CEP = Pos(linha, c.cep, 8);
    e.Localidade = TextoCampo(linha, c.localidade, 20);
    e.UF = TextoCampo(linha, c.uf, 2).toUpper();
    // The telephone field: the DDD in its first 4 characters, the number in the last 8.
    parte.DDD = Pos(linha, c.telefone, 4);
    parte.Telefone = Pos(linha, c.telefone + 4, 8);
}

// The checks of a party's identity and telephone, and of its address, that both records run.
std::vector<TConferencia> ConferenciasParte(TEstabelecimento &parte, const TColunasParte &c)
{
    // The lambdas hold the party by reference, so the returned checks must run while that party
    // object lives; only the telephone has a format caption, the identity fields go straight to
    // their rules.
    return {
        {nullptr, c.tipo, 1, false, &parte, [&parte] { return parte.ValidarTipoInscricao(); }},
        {nullptr, c.inscricao, 14, false, &parte, [&parte] { return parte.ValidarInscricao(); }},
        {nullptr, c.razaoSocial, c.tamanhoRazao, false, &parte, [&parte] { return parte.ValidarRazaoSocial(true); }},
        {"Telefone: ", c.telefone, 12, false, &parte, [&parte] { return parte.ValidarTelefone(); }},
    };
}

// Of the address fields only the CEP must be digits before its rule runs.
std::vector<TConferencia> ConferenciasEndereco(TEstabelecimento &parte, const TColunasParte &c)
{
    TEndereco &e = parte.Endereco();
    return {
        {nullptr, c.logradouro, 50, false, &e, [&e] { return e.ValidarLogradouro(); }},
        {nullptr, c.bairro, 20, false, &e, [&e] { return e.ValidarBairro(); }},
        {"CEP: ", c.cep, 8, false, &e, [&e] { return e.ValidarCEP(); }},
        {nullptr, c.localidade, 20, false, &e, [&e] { return e.ValidarLocalidade(); }},
        {nullptr, c.uf, 2, false, &e, [&e] { return e.ValidarUF(); }},
    };
}

} // namespace

void TArqFolha::LerResponsavel(const QString &linha)
{
    TResponsavel &p = *m_responsavel;
    LerParte(p, linha, kColunasResponsavel);
    p.Contato = TextoCampo(linha, 100, 20);
    p.Email = TextoCampo(linha, 232, 60);
    // A blank payment date reads as DataVazia and an unreadable one as DataInvalida;
    // ValidarResponsavel tells the two apart.
    p.DataPagamento = LerData(Pos(linha, 292, 8));
    p.Estado = QStringLiteral("R");
}

void TArqFolha::ValidarResponsavel(int indice)
{
    const QString &linha = Linhas[indice];
    LerResponsavel(linha);
    TResponsavel &p = *m_responsavel;
    TRegra remessa; // stands for the remittance type's own rule
    // The remittance type must read as 2; any other digit fails with 0131 through the TRegra.
    std::vector<TConferencia> conferencias = {{"Tipo Remessa: ", 54, 1, false, &remessa, [&] {
                                                   const bool ok = LerNumero(Pos(linha, 54, 1)) == 2;
                                                   remessa.Mensagem = ok ? QString() : QStringLiteral("0131");
                                                   return ok;
                                               }}};
    for (auto &&c : ConferenciasParte(p, kColunasResponsavel))
        conferencias.push_back(std::move(c));
    // The order of this list is the order in which the line's findings are recorded.
    conferencias.insert(conferencias.end(), {{nullptr, 220, 4, false, &p, [&] { return p.ValidarDDD(); }},
                                             {nullptr, 100, 20, false, &p, [&] { return p.ValidarContato(); }},
                                             {nullptr, 232, 60, false, &p, [&] { return p.ValidarEmail(); }}});
    for (auto &&c : ConferenciasEndereco(p, kColunasResponsavel))
        conferencias.push_back(std::move(c));
    Conferir(linha, conferencias, [&](int codigo, const QString &conteudo) { Registrar(indice, codigo, conteudo); });

    const QString campo = Pos(linha, 292, 8);
    // Only the first failing case is reported: blank gives 62, unreadable gives 63, outside the
    // pro-rata period gives 201 and a day that is not a working day gives 397.
    const TDateTime pagamento = LerData(campo);
    if (pagamento == DataVazia)
        Registrar(indice, 62, campo);
    else if (pagamento == DataInvalida)
        Registrar(indice, 63, QStringLiteral("Data Recolhimento: ") + campo);
    else if (!U::DentroPeriodoProRata(pagamento))
        Registrar(indice, 201, campo);
    else if (!U::DiaUtil(pagamento))
        Registrar(indice, 397, campo);
    // Columns 3 to 53 and 300 to 359 must be blank.
    Reservado(indice, 3, 53, false, 9);
    Reservado(indice, 300, 359, false, 9);
    Asterisco(indice);
}

void TArqFolha::LerEmpresa(const QString &linha)
{
    TEmpresa &emp = *m_empresa;
    LerParte(emp, linha, kColunasEmpresa);
    emp.CNAE = Pos(linha, 206, 7);
    // A Simples flag that is not a digit reads as 0; its format finding comes from the check in
    // ValidarEmpresa.
    emp.Simples = static_cast<int>(LerNumero(Pos(linha, 213, 1)));
    emp.FPAS = Pos(linha, 214, 3);
    emp.Estado = QStringLiteral("E");
}

void TArqFolha::ValidarEmpresa(int indice)
{
    const QString &linha = Linhas[indice];
    LerEmpresa(linha);
    TEmpresa &emp = *m_empresa;
    // The FPAS is kept for the bond lines of this employer, which LerVinculo copies into each
    // bond's employer.
    m_fpasEmpresa = emp.FPAS;
    std::vector<TConferencia> conferencias = ConferenciasParte(emp, kColunasEmpresa);
    conferencias.insert(conferencias.end(), {{"CNAE: ", 206, 7, false, &emp, [&] { return emp.ValidarCNAE(); }},
                                             {"Simples: ", 213, 1, false, &emp, [&] { return emp.ValidarSimples(); }},
                                             {"FPAS: ", 214, 3, false, &emp, [&] { return emp.ValidarFPAS(); }},
                                             {nullptr, 194, 4, false, &emp, [&] { return emp.ValidarDDD(); }}});
    for (auto &&c : ConferenciasEndereco(emp, kColunasEmpresa))
        conferencias.push_back(std::move(c));
    Conferir(linha, conferencias, [&](int codigo, const QString &conteudo) { Registrar(indice, codigo, conteudo); });
    // Columns 217 to 359 must be blank and 18 to 53 zeros.
    Reservado(indice, 217, 359, false, 9);
    Reservado(indice, 18, 53, true, 13);
    Asterisco(indice);
}

void TArqFolha::LerVinculo(const QString &linha)
{
    // One worker object is filled again for every "40", and the complements read its bond
    // afterwards.
    TTrabalhador &t = *m_trabalhador;
    TVinculo &v = t.Vinculo();
    TRescisao &r = v.Rescisao();
    TEmpresa &emp = v.Empresa();
    t.PIS = Pos(linha, 33, 11);
    t.Nome = TextoCampo(linha, 54, 70);
    t.CTPS = U::NumeroOuVazio(Pos(linha, 124, 7));
    t.SerieCTPS = U::NumeroOuVazio(Pos(linha, 131, 5));
    t.Sexo = static_cast<int>(LerNumero(Pos(linha, 136, 1)));
    t.GrauInstrucao = Pos(linha, 137, 2);
    t.DataNascimento = LerData(Pos(linha, 139, 8));
    t.CPF = U::NumeroOuVazio(Pos(linha, 275, 11));

    v.TipoInscricao = static_cast<int>(LerNumero(Pos(linha, 3, 1)));
    v.Inscricao = LerNumero(Pos(linha, 4, 14));
    v.PIS = LerNumero(Pos(linha, 33, 11));
    v.DataAdmissao = LerData(Pos(linha, 44, 8));
    v.Categoria = static_cast<int>(LerNumero(Pos(linha, 52, 2)));
    v.TipoInscricaoTomador = static_cast<int>(LerNumero(Pos(linha, 18, 1)));
    v.InscricaoTomador = LerNumero(Pos(linha, 19, 14));
    v.HorasSemanais = static_cast<int>(LerNumero(Pos(linha, 147, 2)));
    v.CBO = TextoCampo(linha, 149, 6).trimmed().toUpper();
    v.DataOpcao = LerData(Pos(linha, 155, 8));
    v.CodigoMovimentacao = TextoCampo(linha, 163, 2).trimmed().toUpper();
    v.DataMovimentacao = LerData(Pos(linha, 165, 8));
    v.CodigoSaque = TextoCampo(linha, 173, 3).trimmed();
    v.AvisoPrevio = static_cast<int>(LerNumero(Pos(linha, 176, 1)));
    v.DataInicioAviso = LerData(Pos(linha, 177, 8));
    v.ReposicaoVagas = TextoCampo(linha, 185, 1);
    v.Banco = U::NumeroOuVazio(Pos(linha, 286, 3));
    v.Agencia = U::NumeroOuVazio(Pos(linha, 289, 4));
    v.Conta = U::NumeroOuVazio(Pos(linha, 293, 13));
    v.EstadoMovimento = 0;
    v.Inconsistente = false;

    emp.TipoInscricao = v.TipoInscricao;
    emp.Inscricao = Pos(linha, 4, 14);
    emp.FPAS = m_fpasEmpresa;

    // Only the key part of the rescission is assigned, from the bond just read.
    static_cast<TChaveVinculo &>(r) = v.Chave();
    r.DataDissidio = LerData(Pos(linha, 186, 8));
    r.ValorDissidio = LerValor(Pos(linha, 194, 15));
    r.RemuneracaoAnterior = LerValor(Pos(linha, 209, 15));
    r.RemuneracaoRescisao = LerValor(Pos(linha, 224, 15));
    r.AvisoPrevio = LerValor(Pos(linha, 239, 15));
    r.TipoPensao = TextoCampo(linha, 254, 1).toUpper();
    const double percentual = LerValor(Pos(linha, 255, 5));
    const double valorPensao = LerValor(Pos(linha, 260, 15));
    // The alimony amount is taken from the field its type names: type P with a percentage of
    // "01250" gives 12.5, and any type other than V or P gives 0.
    r.ValorPensao = r.TipoPensao == QLatin1String("V")   ? valorPensao
                    : r.TipoPensao == QLatin1String("P") ? percentual
                                                         : 0.0;
    r.SaldoRescisorio = LerValor(Pos(linha, 306, 15));
    // E when the employer informed a positive balance, N otherwise; the store pass refreshes the
    // balance of each N bond of a registered bond.
    r.OrigemSaldo = r.SaldoRescisorio > 0.0 ? QStringLiteral("E") : QStringLiteral("N");
    r.DefinirDadosVinculo({v.CodigoMovimentacao, v.DataMovimentacao, v.AvisoPrevio});
}

void TArqFolha::ValidarVinculo(int indice)
{
    const QString &linha = Linhas[indice];
    LerVinculo(linha);
    TTrabalhador &t = *m_trabalhador;
    TVinculo &v = t.Vinculo();
    TRescisao &r = v.Rescisao();
    TEmpresa &emp = v.Empresa();
    // The competences seen are kept per bond, so a month repeated in another bond's complement is
    // no duplicate.
    m_competencias.clear();

    bool bancoOk = false;
    bool agenciaOk = false;
    bool avisoOk = false;
    bool dissidioOk = false;
    const QString valorPensao = Pos(linha, 260, 15);
    const QString percentualPensao = Pos(linha, 255, 5);
    // A check that runs only when an earlier one passed.
    const auto depois = [](const bool &anterior, std::function<bool()> validar) {
        return [&anterior, validar] { return !anterior || validar(); };
    };
    TRegra pensao; // stands for the alimony field rules
    const std::vector<TConferencia> conferencias = {
        {nullptr, 3, 1, false, &emp, [&] { return emp.ValidarTipoInscricao(); }},
        {nullptr, 4, 14, false, &emp, [&] { return emp.ValidarInscricao(); }},
        {"Tipo Inscrição Tomador: ", 18, 1, false, &v, [&] { return v.ValidarTipoInscricaoTomador(); }},
        {"Inscrição Tomador: ", 19, 14, false, &v, [&] { return v.ValidarInscricaoTomador(); }},
        {nullptr, 44, 8, false, &v, [&] { return v.ValidarDataAdmissao(true, &m_admissoes); },
         [&] { return v.Mensagem == QLatin1String("0443") ? Pos(linha, 139, 8) : Pos(linha, 44, 8); }},
        {nullptr, 52, 2, false, &v, [&] { return v.ValidarCategoria(false); }},
        {nullptr, 54, 70, false, &t, [&] { return t.ValidarNome(); }},
        {"CPF: ", 275, 11, false, &t, [&] { return t.ValidarCPF(); }},
        {"Número CTPS: ", 124, 7, false, &t, [&] { return t.ValidarCTPS(false); }},
        {"Serie CTPS: ", 131, 5, false, &t, [&] { return t.ValidarSerieCTPS(false); }},
        {"Sexo: ", 136, 1, false, &t, [&] { return t.ValidarSexo(); }},
        {"Grau Instrução: ", 137, 2, false, &t, [&] { return t.ValidarGrauInstrucao(); }},
        {"Data Nascimento: ", 139, 8, true, &t, [&] { return t.ValidarDataNascimento(); }},
        {nullptr, 149, 6, false, &v, [&] { return v.ValidarCBO(); }},
        {"Horas Trabalhadas: ", 147, 2, false, &v, [&] { return v.ValidarHorasSemanais(); }},
        {nullptr, 185, 1, false, &v, [&] { return v.ValidarReposicaoVagas(); }},
        {nullptr, 173, 3, false, &v, [&] { return v.ValidarCodigoSaque(); }},
        {"Banco: ", 286, 3, false, &v, [&] { return bancoOk = v.ValidarBanco(); }},
        {nullptr, 0, 0, false, &v,
         depois(bancoOk,
                [&] {
                    // The agency reads only when the bank passed.
                    if (!Digitos(Pos(linha, 289, 4))) {
                        // An unreadable agency records its own finding and returns true, so
                        // Conferir adds no second one, and the account check after it is skipped.
                        Registrar(indice, 11, QStringLiteral("Agência: ") + Pos(linha, 289, 4));
                        agenciaOk = false;
                        return true;
                    }
                    return agenciaOk = v.ValidarAgencia();
                }),
         [&] { return Pos(linha, 289, 4); }},
        {nullptr, 0, 0, false, &v,
         depois(agenciaOk,
                [&] {
                    // The flag is reset as soon as the account check starts, so it counts only for
                    // this one check.
                    agenciaOk = false;
                    if (!Digitos(Pos(linha, 293, 13))) {
                        Registrar(indice, 11, QStringLiteral("Conta Corrente: ") + Pos(linha, 293, 13));
                        return true;
                    }
                    return v.ValidarConta();
                }),
         [&] { return Pos(linha, 293, 13); }},
        {"Data Opção: ", 155, 8, true, &v, [&] { return v.ValidarDataOpcao(); }},
        {nullptr, 163, 2, false, &v, [&] { return v.ValidarMovimentacao(); }},
        {"Data Movimento: ", 165, 8, true, &v, [&] { return v.ValidarDataMovimentacao(); }},
        {"Aviso: ", 176, 1, false, &v, [&] { return avisoOk = v.ValidarAvisoPrevio(); }},
        {nullptr, 0, 0, false, &v,
         depois(avisoOk,
                [&] {
                    // An unreadable notice date gets its own 212 finding here, since the generic
                    // format test does not run for a check of size 0.
                    if (LerData(Pos(linha, 177, 8)) == DataInvalida) {
                        Registrar(indice, 212, QStringLiteral("Data Aviso: ") + Pos(linha, 177, 8));
                        return true;
                    }
                    return v.ValidarDataInicioAviso();
                }),
         [&] { return Pos(linha, 177, 8); }},
        {"Data Dissídio: ", 186, 8, true, &r, [&] { return dissidioOk = r.ValidarDataDissidio(); }},
        {nullptr, 0, 0, false, &r,
         depois(dissidioOk,
                [&] {
                    if (!Digitos(Pos(linha, 194, 15))) {
                        Registrar(indice, 11, QStringLiteral("Valor Dissídio: ") + Pos(linha, 194, 15));
                        return true;
                    }
                    return r.ValidarValorDissidio();
                }),
         [&] { return Pos(linha, 194, 15); }},
        {"Valor Remuneração do Mês Anterior a Rescisão: ", 209, 15, false, &r,
         [&] { return r.ValidarRemuneracaoAnterior(); }},
        {"Valor Remuneração do Mês da Rescisão: ", 224, 15, false, &r, [&] { return r.ValidarRemuneracaoRescisao(); }},
        {"Valor Aviso Indenizado: ", 239, 15, false, &r, [&] { return r.ValidarAvisoPrevioIndenizado(); }},
        {nullptr, 0, 0, false, &r, [&] { return r.ValidarRemuneracoesI3(true); }},
        {nullptr, 254, 1, false, &r, [&] { return r.ValidarTipoPensao(); }},
        {"Valor Percentual da Pensão: ", 255, 5, false, &pensao,
         [&] {
             // A type P or N with an alimony amount above zero fails with 0334, and that finding
             // shows the amount field rather than the percentage.
             if ((r.TipoPensao == QLatin1String("P") || r.TipoPensao == QLatin1String("N")) &&
                 LerNumero(valorPensao) > 0) {
                 pensao.Mensagem = QStringLiteral("0334");
                 return false;
             }
             const bool ok = r.ValidarPercentualPensao();
             pensao.Mensagem = r.Mensagem;
             return ok;
         },
         [&] { return pensao.Mensagem == QLatin1String("0334") ? valorPensao : percentualPensao; }},
        {"Valor da Pensão: ", 260, 15, false, &pensao,
         [&] {
             // The mirror rule: a type V or N with a percentage above zero fails with 0335,
             // showing the percentage field.
             if ((r.TipoPensao == QLatin1String("V") || r.TipoPensao == QLatin1String("N")) &&
                 LerNumero(percentualPensao) > 0) {
                 pensao.Mensagem = QStringLiteral("0335");
                 return false;
             }
             const bool ok = r.ValidarValorPensao();
             pensao.Mensagem = r.Mensagem;
             return ok;
         },
         [&] { return pensao.Mensagem == QLatin1String("0335") ? percentualPensao : valorPensao; }},
        {"Valor de Saldo Informado pela Empresa: ", 306, 15, false, nullptr, nullptr},
    };
    Conferir(linha, conferencias, [&](int codigo, const QString &conteudo) { Registrar(indice, codigo, conteudo); });
    // Columns 321 to 359 must be blank.
    Reservado(indice, 321, 359, false, 9);
    Asterisco(indice);
}

int TArqFolha::PrepararComplemento(const QString &linha)
{
    // The complement takes its key, movement fields, option date and agreement date from the bond
    // read last, so the complement's "40" must have been read first.
    TComplementoSaldo &c = *m_complemento;
    TVinculo &v = m_trabalhador->Vinculo();
    const int numero = Pos(linha, 2, 1).toInt() - 2; // "43" is complement 1
    c.DefinirChave(v.Chave());
    c.NumeroComplemento = QString::number(numero);
    TVinculo &cv = c.Vinculo();
    static_cast<TChaveVinculo &>(cv) = v.Chave();
    cv.CodigoMovimentacao = v.CodigoMovimentacao;
    cv.DataMovimentacao = v.DataMovimentacao;
    cv.DataOpcao = v.DataOpcao;
    c.Rescisao().DataDissidio = v.Rescisao().DataDissidio;
    return numero;
}

void TArqFolha::ValidarComplemento(int indice)
{
    const QString &linha = Linhas[indice];
    TComplementoSaldo &c = *m_complemento;
    const int numero = PrepararComplemento(linha);
    // Without permission the complement gets one finding and none of its pairs is checked.
    if (!c.ValidarPermissao()) {
        Registrar(indice, Codigo(c.Mensagem));
        return;
    }
    // Column 18 must be "0" and columns 19 to 32 zeros.
    if (Pos(linha, 18, 1) != QLatin1String("0"))
        Registrar(indice, 13, QStringLiteral("Posição 18: ") + Pos(linha, 18, 1));
    Reservado(indice, 19, 32, true, 13);

    // The competences seen under this complement number for the current bond; a month that comes
    // again under the same number gives 292.
    QSet<int> &vistas = m_competencias[numero];
    bool algum = false;
    bool anteriorVazio = false;
    for (int p = 0; p < kPares; ++p) {
        const int inicio = kInicioPares + p * kTamanhoPar;
        const QString competencia = Pos(linha, inicio, 6);
        const QString valor = Pos(linha, inicio + 6, 15);
        const qint64 anoMes = LerCompetencia(competencia);
        const qint64 centavos = LerNumero(valor);
        // An unreadable competence is reported, counts as filled and breaks the run of empty
        // pairs, and none of its other checks run.
        if (anoMes < 0) {
            Registrar(indice, 11, QStringLiteral("Competência: ") + competencia);
            anteriorVazio = false;
            algum = true;
            continue;
        }
        const bool vazio = anoMes == 0 && centavos == 0;
        algum = algum || !vazio;
        // A pair with competence and amount after an empty pair gives 361: pair 1 filled, pair 2
        // blank and pair 3 filled reports pair 3.
        if (p > 0 && anteriorVazio && anoMes > 0 && centavos > 0)
            Registrar(indice, 361, competencia + valor);
        anteriorVazio = vazio;
        if (anoMes > 0 && vistas.contains(static_cast<int>(anoMes)))
            Registrar(indice, 292, competencia);
        if (anoMes > 0)
            vistas.insert(static_cast<int>(anoMes));
        // Competence and amount are checked by the complement's own rules, with the month and year
        // cut from the "yyyymm" text.
        c.Ano = competencia.left(4);
        c.Mes = competencia.mid(4, 2);
        if (!c.ValidarCompetencia(true))
            Registrar(indice, Codigo(c.Mensagem), c.Mes + c.Ano);
        // An amount that is not digits gives its format finding, and the amount rule is then
        // skipped.
        if (!Digitos(valor)) {
            Registrar(indice, 11, QStringLiteral("Valor da Competência: ") + valor);
            continue;
        }
        c.Remuneracao = static_cast<double>(centavos) / 100.0;
        if (!c.ValidarRemuneracao())
            Registrar(indice, Codigo(c.Mensagem), competencia + valor);
    }
    // A complement whose every pair is empty gives finding 360.
    if (!algum)
        Registrar(indice, 360);
    // Columns 348 to 359 must be blank.
    Reservado(indice, 348, 359, false, 9);
    Asterisco(indice);
}

void TArqFolha::ValidarTrailer(int indice)
{
    const QString &linha = Linhas[indice];
    // Columns 3 to 53, 51 characters, must all be nines; otherwise finding 10 shows them.
    if (!U::TodosNoves(Pos(linha, 3, 51), 51))
        Registrar(indice, 10, Pos(linha, 3, 51).trimmed());
    // Columns 54 to 359 must be blank.
    Reservado(indice, 54, 308, false, 9);
    Reservado(indice, 309, 359, false, 9);
    Asterisco(indice);
}

// ------------------------------------------------------------------------------ storing

void TArqFolha::LerCadastroConhecido()
{
    // Both are read before any bond is checked, since each bond check uses them through pointers.
    m_aliquotas.Carregar(Banco());
    m_conhecido = TCadastroConhecido::Ler(Banco());
}

void TArqFolha::LerCadastro()
{
    // A picture of the register before storing: employers in state E or A, every bond with its
    // movement state and every worker's PIS. The store pass adds to it as it inserts, so later
    // lines see the earlier ones.
    TDBUtils &banco = Banco();
    const TResultadoPtr empresas = banco.OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO FROM SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('E', 'A')"));
    for (empresas->Primeiro(); !empresas->Fim(); empresas->Proximo())
        m_empresasCadastradas.insert(
            {static_cast<int>(empresas->Campo(0).AsInteger()), empresas->Campo(1).AsInteger()});
    const TResultadoPtr vinculos = banco.OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
                       "IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO"));
    for (vinculos->Primeiro(); !vinculos->Fim(); vinculos->Proximo())
        m_vinculosCadastrados.insert(LerChave(*vinculos), static_cast<int>(vinculos->Campo(5).AsInteger()));
    const TResultadoPtr trabalhadores = banco.OpenQuery(QStringLiteral("SELECT NU_PIS FROM SFGTBG03_EMPREGADO"));
    for (trabalhadores->Primeiro(); !trabalhadores->Fim(); trabalhadores->Proximo())
        m_trabalhadoresCadastrados.insert(trabalhadores->Campo(0).AsInteger());
}

bool TArqFolha::GravarRegistros()
{
    // All lines are stored in the one transaction below, so either the whole file is stored or
    // none of it.
    m_acompanhamento->Fase(3);
    // The line being stored: where a failure, returned or raised, is reported.
    int linha = 0;
    bool falhou = false;
    QString codigoFalha;
    {
        TTransacaoPropria transacao(Banco());
        try {
            LerCadastro();
            // The loop stops at the first line that fails, or at the first raised error.
            for (; linha < m_resumos.size() && !falhou; ++linha) {
                if (!Passo())
                    return false; // the guard rolls back
                falhou = !GravarLinha(linha);
            }
            if (falhou) {
                --linha;
            } else {
                linha = 0;
                // The rescission balances of the registered bonds queued by GravarVinculo are
                // refreshed in one batch, only after every line was stored.
                if (!m_saldosAtualizar.isEmpty())
                    Banco().ExecSqlLote(
                        TTrabalhador::SqlAtualizacaoSaldo(TChaveVinculo::CondicaoParametros(QStringLiteral("RESC."))),
                        m_saldosAtualizar);
                // The complement totals are recomputed through AtualizarTotais with -1 keys and
                // the empty date, before the commit.
                TComplementoSaldo::AtualizarTotais(-1, -1, -1, -1, DataVazia);
                transacao.Confirmar();
                return true;
            }
        } catch (const EErro &) {
            falhou = true;
            // A raised error within the batched rewrites is reported on the employer whose bonds
            // were sent; any other leaves linha at the line being stored, since the loop did not
            // advance.
            if (m_linhaFalha >= 0)
                linha = m_linhaFalha;
        }
        // The message is taken inside the block, before the guard ends the transaction.
        codigoFalha = Mensagem;
    }
    // After the rollback, so that the finding stays.
    m_totais = TTotaisFolha();
    if (codigoFalha == QLatin1String("0372"))
        Registrar(0, 372, m_competenciaGravando);
    else
        Registrar(linha, 250);
    Mensagem = codigoFalha == QLatin1String("0372") ? QStringLiteral("0372") : QStringLiteral("0250");
    return false;
}

bool TArqFolha::GravarLinha(int indice)
{
    const QString &registro = m_resumos[indice].Registro;
    bool novo = false;
    bool ok = true;
    if (registro == QLatin1String("00")) {
        LerResponsavel(Linhas[indice]);
        // The "00" is flagged new only when the register held no employer and no bond.
        novo = m_empresasCadastradas.isEmpty() && m_vinculosCadastrados.isEmpty();
        ok = m_responsavel->Gravar() && m_responsavel->GravarDataPagamento();
        if (!ok)
            Mensagem = m_responsavel->Mensagem.isEmpty() ? kErroBanco : m_responsavel->Mensagem;
    } else if (registro == QLatin1String("10")) {
        // Before a new employer, the batched rewrites of the previous employer's bonds are sent,
        // and this line becomes the employer that later rewrites belong to.
        EnviarAlteracoes();
        m_linhaEmpresa = indice;
        const int antes = m_totais.EmpresasIncluidas;
        ok = GravarEmpresa(indice);
        // A line counts as new for the progress when it raised the count of inserted records.
        novo = m_totais.EmpresasIncluidas > antes;
        if (ok)
            ExcluirDependentes(indice);
    } else if (registro == QLatin1String("40")) {
        const int antes = m_totais.VinculosIncluidos;
        ok = GravarVinculo(indice);
        novo = m_totais.VinculosIncluidos > antes;
    } else if (EhComplemento(registro)) {
        ok = GravarComplementos(indice);
    } else if (registro == QLatin1String("90")) {
        // The trailer sends the last employer's batched rewrites.
        EnviarAlteracoes();
    }
    m_acompanhamento->Avancar(novo);
    return ok;
}

bool TArqFolha::GravarEmpresa(int indice)
{
    LerEmpresa(Linhas[indice]);
    m_fpasEmpresa = m_empresa->FPAS;
    TEmpresa &emp = *m_empresa;
    const QPair<int, qint64> chave{emp.TipoInscricao, emp.NumeroInscricao()};
    bool ok;
    if (m_empresasCadastradas.contains(chave)) {
        ok = emp.Alterar();
        const TRegRegistro &responsavel = m_resumos[0];
        if (ok && LerNumero(responsavel.TipoInscricao) == chave.first &&
            LerNumero(responsavel.Inscricao) == chave.second)
            ok = m_responsavel->MudarEstado(chave.first, chave.second, QStringLiteral("A"), QStringLiteral("R"));
        ++m_totais.EmpresasAlteradas;
    } else {
        ok = emp.Gravar();
        if (ok) {
            // A new employer joins the picture, so later lines treat it as registered.
            m_empresasCadastradas.insert(chave);
            ++m_totais.EmpresasIncluidas;
        }
    }
    if (!ok)
        Mensagem = emp.Mensagem.isEmpty() ? kErroBanco : emp.Mensagem;
    return ok;
}

bool TArqFolha::GravarVinculo(int indice)
{
    LerVinculo(Linhas[indice]);
    TTrabalhador &t = *m_trabalhador;
    TVinculo &v = t.Vinculo();
    const TChaveVinculo chave = v.Chave();
    const auto cadastrado = m_vinculosCadastrados.constFind(chave);
    if (cadastrado == m_vinculosCadastrados.constEnd()) {
        // A worker rewritten earlier in the file is written in the file's order.
        if (m_pisAlterados.contains(chave.PIS))
            EnviarAlteracoes();
        // GravarNovo is told whether the worker's PIS is already registered, so that only the bond
        // is added for a known worker.
        if (!t.GravarNovo(m_trabalhadoresCadastrados.contains(chave.PIS))) {
            Mensagem = t.Mensagem.isEmpty() ? kErroBanco : t.Mensagem;
            return false;
        }
        // The new bond enters the picture with movement state 0, and its worker's PIS with it.
        m_vinculosCadastrados.insert(chave, 0);
        m_trabalhadoresCadastrados.insert(chave.PIS);
        ++m_totais.VinculosIncluidos;
        return true;
    }
    // Its register changes, complements and accounts went with its employer's line; the rewrite
    // goes with the employer's other bonds.
    v.EstadoMovimento = 0;
    // The first rewrite since the last batch was sent marks the current employer as the line to
    // report if sending fails.
    if (m_pisAlterados.isEmpty())
        m_linhaAlteracoes = m_linhaEmpresa;
    t.AcrescentarAlteracao(m_alteracoes, false);
    m_pisAlterados.insert(chave.PIS);
    // Only a bond whose balance did not come from the employer gets the balance refresh at the end
    // of the store pass.
    if (v.Rescisao().OrigemSaldo == QLatin1String("N"))
        m_saldosAtualizar.push_back(chave.Parametros());
    m_vinculosCadastrados[chave] = 0;
    ++m_totais.VinculosAlterados;
    return true;
}

void TArqFolha::EnviarAlteracoes()
{
    // A failure is tied to the employer whose bonds were in the batch and then raised again for
    // GravarRegistros to roll back and report.
    try {
        TTrabalhador::GravarAlteracoes(Banco(), m_alteracoes);
    } catch (const EErro &) {
        m_linhaFalha = m_linhaAlteracoes; // the employer whose bonds were being rewritten
        throw;
    }
    // Reached only after a successful send, so no PIS is pending any more.
    m_pisAlterados.clear();
}

void TArqFolha::ExcluirDependentes(int indiceEmpresa)
{
    // The bonds of this employer in the file that the register holds already: what hangs on them
    // is replaced by the file, except the accounts of a bond closed or processed before this
    // import.
    QVector<QVector<QVariant>> vinculos;
    QVector<QVector<QVariant>> comContas;
    // Scans this employer's "40" lines up to the next "10"; bonds not yet registered have nothing
    // to clear.
    for (int i = indiceEmpresa + 1; i < m_resumos.size() && m_resumos[i].Registro != QLatin1String("10"); ++i) {
        if (m_resumos[i].Registro != QLatin1String("40"))
            continue;
        const TRegRegistro &r = m_resumos[i];
        const TChaveVinculo chave{static_cast<int>(LerNumero(r.TipoInscricao)), LerNumero(r.Inscricao),
                                  LerNumero(r.PIS), static_cast<int>(LerNumero(r.Categoria)), LerData(r.Admissao)};
        const auto cadastrado = m_vinculosCadastrados.constFind(chave);
        if (cadastrado == m_vinculosCadastrados.constEnd())
            continue;
        vinculos.push_back(chave.Parametros());
        // The states read here are still the register's, because this employer's bond lines are
        // stored after it; a bond in state 2 or 3 keeps its accounts.
        if (*cadastrado != 2 && *cadastrado != 3)
            comContas.push_back(chave.Parametros());
    }
    const QString condicao = TChaveVinculo::CondicaoParametros();
    // Changes and complements of every registered bond go, and their complement total is cleared
    // with them.
    if (!vinculos.isEmpty()) {
        for (const char *tabela : {"SFGTBG05_ALTERACAO_CADASTRAL", "SFGTBG07_COMPLEMENTO_SALDO"})
            Banco().ExecSqlLote(QStringLiteral("DELETE FROM %1 WHERE ").arg(QLatin1String(tabela)) + condicao,
                                vinculos);
        // With its complements goes their total: the file's complements, if any, give it again.
        Banco().ExecSqlLote(
            QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = NULL WHERE ") + condicao,
            vinculos);
    }
    if (!comContas.isEmpty())
        Banco().ExecSqlLote(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ") + condicao, comContas);
}

bool TArqFolha::GravarComplementos(int indice)
{
    const QString &linha = Linhas[indice];
    TComplementoSaldo &c = *m_complemento;
    PrepararComplemento(linha);
    for (int p = 0; p < kPares; ++p) {
        const int inicio = kInicioPares + p * kTamanhoPar;
        const QString competencia = Pos(linha, inicio, 6);
        // A pair without a readable competence is not stored, whatever its amount.
        if (LerCompetencia(competencia) <= 0)
            continue;
        c.Ano = competencia.left(4);
        c.Mes = competencia.mid(4, 2);
        c.Remuneracao = LerValor(Pos(linha, inicio + 6, 15));
        // Kept as "mm/yyyy", e.g. "03/2021", so that a failure 0372 can name the competence that
        // had no index.
        m_competenciaGravando = c.Mes + QLatin1Char('/') + c.Ano;
        if (!c.Gravar()) {
            Mensagem = c.Mensagem;
            return false;
        }
        ++m_totais.Competencias;
    }
    return true;
}

// ------------------------------------------------------------------------------ the job

bool TImportacaoFolha::Executar(TAcompanhamento &acompanhamento)
{
    // Runs the import and copies its message, totals, finding count and line summaries onto the
    // job for whoever started it.
    TArqFolha folha;
    folha.NomeArquivo = Arquivo;
    const bool ok = folha.Importar(acompanhamento);
    Mensagem = folha.Mensagem;
    Totais = folha.Totais();
    Achados = folha.Achados();
    Resumos = folha.Resumos();
    return ok;
}
