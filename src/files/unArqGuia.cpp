/*
 * Reads a fixed-width file of guide records and validates it, filling business objects from the
 * records on request. Each line is one record whose first two digits give its type: 0 is the
 * header, 10 an employer, 40 a worker, 42 its amounts, 44 to 46 its complements, 80 an employer's
 * totals and 90 the file's totals. Validar runs three passes, each over all lines, and a pass runs
 * only if the one before found nothing: record order, then keys, then every field. Before each
 * record is checked, AtualizarContexto records the current responsible, employer and worker, and
 * Registrar attaches them to every finding. Running keys and sums (m_chaveEmpresa, m_somasEmpresa,
 * m_somasArquivo and others) are shared state that ReiniciarValidacao clears at the start of each
 * pass, while m_registradas only grows; each pass succeeds when that counter did not move.
 */
#include "unArqGuia.h"

#include "unEmpresa.h"
#include "unRescisao.h"
#include "unResponsavel.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include "unTarefa.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QScopeGuard>
#include <functional>
#include <vector>

namespace
{

using U = TUtilitarios;

// The record types the structure pass accepts; a record of any other type gets finding 113. The
// static set is built once and shared by every call.
const QSet<int> &TiposValidos()
{
    static const QSet<int> tipos = {0, 10, 40, 42, 44, 45, 46, 80, 90};
    return tipos;
}

// A field of digits in cents (0 when it is not one); 18 digits still fit in 64 bits.
qint64 Centavos(const QString &texto)
{
    // Empty text, more than 18 characters or any non-digit gives 0, so a malformed amount adds
    // nothing to a sum; callers that must tell zero from garbage run Digitos first. Example:
    // "000000000012345" gives 12345.
    if (texto.isEmpty() || texto.size() > 18 || !U::SomenteNumeros(texto))
        return 0;
    return texto.toLongLong();
}

// Cents to units through Centavos: "000000000012345" gives 123.45, and a malformed field gives
// 0.0.
double Unidades(const QString &texto)
{
    return static_cast<double>(Centavos(texto)) / 100.0;
}

// A number field that holds nothing when it is all zeros (a work card, an account).
QString SemZeros(const QString &texto)
{
    // Trimming first lets a field of blanks and zeros, such as " 0000", count as all zeros and
    // come back empty.
    const QString t = texto.trimmed();
    return U::TodosZeros(t, static_cast<int>(t.size())) ? QString() : t;
}

// Every record date goes through this one helper, so all fields use the same conversion flag.
TDateTime DataDoTexto(const QString &texto)
{
    return U::TextoParaData(texto, false);
}

// Unlike SomenteNumeros alone, empty text is refused, so a missing field fails Digitos. A field of
// blanks fails as well.
bool Numerico(const QString &texto)
{
    return !texto.isEmpty() && U::SomenteNumeros(texto);
}

// The labels of the twenty amounts of record 42, in record order.
const QStringList &RotulosValores()
{
    // Built once. The outer loop runs over the four parcels and the inner loop over the five
    // amounts, so label i belongs to parcel i / 5 and amount i % 5. Example: i = 7 gives "Multa
    // Mês Rescisório: ". ValidarValores relies on the same i % 5.
    static const QStringList rotulos = [] {
        QStringList lista;
        const QStringList parcelas = {QStringLiteral("Mês Anterior"), QStringLiteral("Mês Rescisório"),
                                      QStringLiteral("Aviso Prévio"), QStringLiteral("Multa Rescisória")};
        const QStringList valores = {QStringLiteral("Depósito FGTS"), QStringLiteral("JAM"), QStringLiteral("Multa"),
                                     QStringLiteral("Contribuição Social"),
                                     QStringLiteral("Multa Contribuição Social")};
        for (const QString &parcela : parcelas)
            for (const QString &valor : valores)
                lista << valor + QLatin1Char(' ') + parcela + QStringLiteral(": ");
        return lista;
    }();
    return rotulos;
}

QStringList RotulosContagens()
{
    QStringList rotulos;
    // The labels of the seven count fields of records 80 and 90, in the order of
    // TSomas::contagens: index 0 counts records 40, index 1 counts records 42, and indexes 2 to 4
    // count records 44 to 46.
    for (const int tipo : {40, 42, 44, 45, 46, 50, 51})
        rotulos << QStringLiteral("Quantidade de Registro tipo %1: ").arg(tipo);
    return rotulos;
}

} // namespace

// Positions are 1-based, as in the record layout: Campo(3, 15) returns characters 3 to 17. mid
// clips at the end of the line, so a field past the end comes back short or empty instead of
// failing.
QString TRegistroGuia::Campo(int inicio, int tamanho) const
{
    return Linha.mid(inicio - 1, tamanho);
}

TArqGuia::TArqGuia()
{
    TArqGuia::Inicializar();
}

TArqGuia::~TArqGuia() = default;

void TArqGuia::Inicializar()
{
    // Only the TipoGuia values 4 and 5 switch on extra date checks, in ValidarCabecalho and
    // ValidarEmpresa.
    TipoArquivo = 3;
    TipoGuia = 3;
    TotalValores = 0.0;
    // Stays empty until Analisar reads a header record.
    m_dataRecolhimento = DataVazia;
    m_valido = true;
    m_interrompida = false;
    // m_registradas is not cleared here; the passes measure their own findings as a difference
    // from it.
    ReiniciarValidacao();
}

void TArqGuia::LiberarObjetos() {}

// The flag latches: once the progress object reports a cancel, every later call and every later
// pass stops, until Validar or Inicializar clears the flag.
bool TArqGuia::Interromper()
{
    if (Acompanhamento && Acompanhamento->Cancelado())
        m_interrompida = true;
    return m_interrompida;
}

// Each pass calls this first. Without it, keys left by the previous pass would leak in: a stale
// m_chaveEmpresa, for instance, would report the first employer as out of order. Sums restart from
// zero for the same reason.
void TArqGuia::ReiniciarValidacao()
{
    m_tipoResponsavel.clear();
    m_inscricaoResponsavel.clear();
    m_nomeResponsavel.clear();
    m_tipoEmpresa.clear();
    m_inscricaoEmpresa.clear();
    m_nomeEmpresa.clear();
    m_pis.clear();
    m_admissao.clear();
    m_categoria.clear();
    m_nomeEmpregado.clear();
    m_chaveEmpresa.clear();
    m_codigoEmpresa.clear();
    m_recolhimento.clear();
    m_registroEmpresa = TRegistroGuia();
    m_valorCodigoPendente = false;
    m_chaveVinculo.clear();
    m_ordemVinculo.clear();
    m_pisEmpresa.clear();
    m_fpasEmpresa.clear();
    m_somasEmpresa = TSomas();
    m_somasArquivo = TSomas();
}

// ------------------------------------------------------------------------------ parsing

bool TArqGuia::Analisar(const QString &linha, TRegistroGuia &registro, int numeroLinha)
{
    // A fresh record, so a line that fails to parse keeps no fields from the previous one.
    registro = TRegistroGuia();
    registro.NumeroLinha = numeroLinha;
    // Trailing whitespace, including a carriage return, is dropped before the length test, so CRLF
    // line endings and padded lines still measure right.
    qsizetype fim = linha.size();
    while (fim > 0 && linha.at(fim - 1).isSpace())
        --fim;
    registro.Linha = linha.left(fim);
    // Any other length fails, but Linha keeps the trimmed text so the caller can report its size.
    if (fim != TamanhoRegistro)
        return false;
    const QString tipo = registro.Linha.left(2);
    // A line of the right length whose first two characters are not digits also fails; Tipo is
    // then left as default-constructed.
    if (!U::SomenteNumeros(tipo))
        return false;
    registro.Tipo = tipo.toInt();
    // Parsing a header also sets the collection date that PreencherGuiaEmpresa copies, so the
    // header must be read before its employers are filled.
    if (registro.Tipo == 0)
        m_dataRecolhimento = DataDoTexto(registro.Campo(305, 8));
    return true;
}

// Finding 410 covers only a wrong length. A line of the right length with a non-numeric type
// returns false without a finding.
bool TArqGuia::LerRegistro(const QString &linha, TRegistroGuia &registro, int numeroLinha)
{
    if (Analisar(linha, registro, numeroLinha))
        return true;
    if (registro.Linha.size() != TamanhoRegistro)
        Registrar(registro, 410, QStringLiteral("Tamanho: %1").arg(registro.Linha.size()));
    return false;
}

void TArqGuia::PreencherResponsavel(const TRegistroGuia &r, TResponsavel &responsavel)
{
    // Inicializar comes first so fields the record lacks keep no old values. Text fields are
    // trimmed, while code fields (Inscricao, CEP, DDD, Telefone) stay raw so their validators see
    // the padding.
    responsavel.Inicializar();
    responsavel.TipoInscricao = U::TextoParaInteiro(r.Campo(61, 1));
    responsavel.Inscricao = r.Campo(62, 14);
    responsavel.RazaoSocial = r.Campo(76, 30).trimmed();
    responsavel.Contato = r.Campo(106, 20).trimmed();
    TEndereco &endereco = responsavel.Endereco();
    endereco.Logradouro = r.Campo(126, 50).trimmed();
    endereco.Bairro = r.Campo(176, 20).trimmed();
    endereco.CEP = r.Campo(196, 8);
    endereco.Localidade = r.Campo(204, 20).trimmed();
    endereco.UF = r.Campo(224, 2).trimmed();
    responsavel.DDD = r.Campo(226, 4);
    responsavel.Telefone = r.Campo(230, 8);
    responsavel.Email = r.Campo(238, 60).trimmed();
}

void TArqGuia::PreencherEmpresa(const TRegistroGuia &r, TEmpresa &empresa)
{
    empresa.Inicializar();
    // Record 10 holds its inscription type and number at 3 to 17, the same place as the worker
    // records' key.
    empresa.TipoInscricao = U::TextoParaInteiro(r.Campo(3, 1));
    empresa.Inscricao = r.Campo(4, 14);
    empresa.RazaoSocial = r.Campo(54, 40).trimmed();
    TEndereco &endereco = empresa.Endereco();
    endereco.Logradouro = r.Campo(94, 50).trimmed();
    endereco.Bairro = r.Campo(144, 20).trimmed();
    endereco.CEP = r.Campo(164, 8);
    endereco.Localidade = r.Campo(172, 20).trimmed();
    endereco.UF = r.Campo(192, 2).trimmed();
    empresa.DDD = r.Campo(194, 4);
    empresa.Telefone = r.Campo(198, 8);
    empresa.Simples = U::TextoParaInteiro(r.Campo(206, 1));
    empresa.FPAS = r.Campo(207, 3);
    empresa.CNAE = r.Campo(210, 7);
}

void TArqGuia::PreencherGuiaEmpresa(const TRegistroGuia &r, TGuiaEmpresa &guia)
{
    PreencherEmpresa(r, guia.Empresa());
    const QString codigo = r.Campo(217, 44);
    // The 44-digit barcode is turned into the typed line when LinhaDigitavel yields one; if it
    // comes back empty, the trimmed raw barcode is kept.
    const QString linhaDigitavel = U::LinhaDigitavel(codigo);
    guia.CodigoBarras = linhaDigitavel.isEmpty() ? codigo.trimmed() : linhaDigitavel;
    guia.Banco = SemZeros(r.Campo(261, 3));
    guia.Agencia = SemZeros(r.Campo(264, 5));
    // Taken from the last header parsed, not from this record.
    guia.DataRecolhimento = m_dataRecolhimento;
    guia.DataQuitacao = DataDoTexto(r.Campo(269, 8));
    guia.DataProcessamento = DataDoTexto(r.Campo(277, 8));
}

void TArqGuia::PreencherGuiaTrabalhador(const TRegistroGuia &r, TGuiaTrabalhador &guia)
{
    TTrabalhador &t = guia.Trabalhador();
    TVinculo &v = guia.Vinculo();
    TRescisao &res = guia.Rescisao();
    t.Inicializar();
    v.Inicializar();
    res.Inicializar();

    v.TipoInscricao = U::TextoParaInteiro(r.Campo(3, 1));
    // Centavos serves here only as a digits-to-integer reader, since these keys hold no cents. A
    // non-digit inscription or PIS becomes 0 rather than failing.
    v.Inscricao = Centavos(r.Campo(4, 14));
    v.TipoInscricaoTomador = U::TextoParaInteiro(r.Campo(18, 1));
    v.InscricaoTomador = Centavos(r.Campo(19, 14));
    v.PIS = Centavos(r.Campo(33, 11));
    v.DataAdmissao = DataDoTexto(r.Campo(44, 8));
    v.Categoria = U::TextoParaInteiro(r.Campo(52, 2));
    v.DataOpcao = DataDoTexto(r.Campo(137, 8));
    v.DataMovimentacao = DataDoTexto(r.Campo(153, 8));
    v.CodigoMovimentacao = r.Campo(161, 2).trimmed();
    v.AvisoPrevio = U::TextoParaInteiro(r.Campo(171, 1));
    v.CBO = r.Campo(172, 6).trimmed();
    v.HorasSemanais = U::TextoParaInteiro(r.Campo(181, 2));
    v.CodigoSaque = r.Campo(183, 3).trimmed();
    v.DataInicioAviso = DataDoTexto(r.Campo(186, 8));
    v.ReposicaoVagas = r.Campo(194, 1).trimmed();
    v.Banco = SemZeros(r.Campo(242, 3));
    v.Agencia = SemZeros(r.Campo(245, 4));
    v.Conta = SemZeros(r.Campo(249, 13));

    // The worker keeps the PIS as text, while the bond holds it as a number.
    t.PIS = r.Campo(33, 11);
    t.Nome = r.Campo(54, 70).trimmed();
    t.CTPS = SemZeros(r.Campo(125, 7));
    t.SerieCTPS = SemZeros(r.Campo(132, 5));
    t.DataNascimento = DataDoTexto(r.Campo(145, 8));
    t.Sexo = U::TextoParaInteiro(r.Campo(178, 1));
    t.GrauInstrucao = r.Campo(179, 2);
    t.CPF = SemZeros(r.Campo(231, 11));

    // The assignment through the base class copies only the bond's key into the termination, so
    // both objects carry the same key.
    static_cast<TChaveVinculo &>(res) = v.Chave();
    res.DataDissidio = DataDoTexto(r.Campo(163, 8));
    res.ValorDissidio = Unidades(r.Campo(195, 15));
    res.TipoPensao = r.Campo(210, 1).trimmed().toUpper();
    // The pension value comes from one of two fields, chosen by its type. "P" reads the 5-digit
    // percentage at 211, so "03000" gives 30.00. "V" reads the 15-digit amount at 216. Any other
    // type leaves ValorPensao as Inicializar set it.
    if (res.TipoPensao == QLatin1String("P"))
        res.ValorPensao = Unidades(r.Campo(211, 5));
    else if (res.TipoPensao == QLatin1String("V"))
        res.ValorPensao = Unidades(r.Campo(216, 15));
    res.DataDevidaAnteriorRescisao = DataDoTexto(r.Campo(262, 8));
    res.RemuneracaoAnterior = Unidades(r.Campo(270, 15));
    res.DataDevidaRescisao = DataDoTexto(r.Campo(285, 8));
    res.RemuneracaoRescisao = Unidades(r.Campo(293, 15));
    res.DataDevidaAvisoPrevio = DataDoTexto(r.Campo(308, 8));
    res.AvisoPrevio = Unidades(r.Campo(316, 15));
    res.DataDevidaMultaRescisoria = DataDoTexto(r.Campo(331, 8));
    res.SaldoRescisorio = Unidades(r.Campo(339, 15));
}

// Record 42 holds 4 parcels of 5 amounts, each 13 digits, starting at 54. Amount i of parcel p
// sits at 54 + 13 * (p * 5 + i): p = 1 and i = 2 gives 145. The last field ends at 313, which is
// why ValidarValores requires blanks from 314 on.
void TArqGuia::PreencherValores(const TRegistroGuia &r, TGuiaTrabalhador &guia)
{
    TRescisao &res = guia.Rescisao();
    TParcelaRescisao *parcelas[] = {&res.ParcelaAnteriorRescisao, &res.ParcelaRescisao, &res.ParcelaAvisoPrevio,
                                    &res.ParcelaMultaRescisoria};
    // The total is kept in integer cents and converted once, so TotalValores carries no
    // accumulated floating-point error.
    qint64 total = 0;
    for (int p = 0; p < 4; ++p) {
        double *valores[] = {&parcelas[p]->Deposito, &parcelas[p]->Jam, &parcelas[p]->Multa, &parcelas[p]->Contribuicao,
                             &parcelas[p]->MultaContribuicao};
        for (int i = 0; i < 5; ++i) {
            const qint64 centavos = Centavos(r.Campo(54 + 13 * (p * 5 + i), 13));
            *valores[i] = static_cast<double>(centavos) / 100.0;
            total += centavos;
        }
    }
    TotalValores = static_cast<double>(total) / 100.0;
}

// ------------------------------------------------------------------------------ findings

void TArqGuia::LimparContextoVinculo()
{
    // Clearing these keeps the findings raised after an employer or totals record from being
    // tagged with the last worker.
    m_pis.clear();
    m_admissao.clear();
    m_categoria.clear();
    m_nomeEmpregado.clear();
}

// Must run before a record's checks so its findings carry its own employer and worker. A header
// resets everything, 10 replaces the employer and drops the worker, 40 sets the worker, 80 drops
// the worker, and 90 drops both. Records 42 to 46 keep the worker of the record 40 before them.
void TArqGuia::AtualizarContexto(const TRegistroGuia &r)
{
    switch (r.Tipo) {
    case 0:
        m_tipoResponsavel = r.Campo(61, 1);
        m_inscricaoResponsavel = r.Campo(62, 14);
        m_nomeResponsavel = r.Campo(76, 30).trimmed();
        m_tipoEmpresa.clear();
        m_inscricaoEmpresa.clear();
        m_nomeEmpresa.clear();
        LimparContextoVinculo();
        break;
    case 10:
        m_tipoEmpresa = r.Campo(3, 1);
        m_inscricaoEmpresa = r.Campo(4, 14);
        m_nomeEmpresa = r.Campo(54, 40).trimmed();
        LimparContextoVinculo();
        break;
    case 40:
        m_pis = r.Campo(33, 11);
        m_admissao = r.Campo(44, 8);
        m_categoria = r.Campo(52, 2);
        m_nomeEmpregado = r.Campo(54, 70).trimmed();
        break;
    case 80:
        LimparContextoVinculo();
        break;
    case 90:
        m_tipoEmpresa.clear();
        m_inscricaoEmpresa.clear();
        m_nomeEmpresa.clear();
        LimparContextoVinculo();
        break;
    default:
        break;
    }
}

void TArqGuia::Registrar(const TRegistroGuia &r, int codigo, const QString &conteudo)
{
    // Any finding marks the file invalid and raises the counter that the passes compare. The
    // record tag is the line's first two characters, not the parsed Tipo, so a non-numeric type
    // still shows as written.
    m_valido = false;
    ++m_registradas;
    RegistrarInconsistencia({.Conteudo = conteudo,
                             .Registro = r.Linha.left(2),
                             .TipoInscricaoResponsavel = m_tipoResponsavel,
                             .InscricaoResponsavel = m_inscricaoResponsavel,
                             .RazaoSocialResponsavel = m_nomeResponsavel,
                             .TipoInscricaoEmpresa = m_tipoEmpresa,
                             .InscricaoEmpresa = m_inscricaoEmpresa,
                             .RazaoSocial = m_nomeEmpresa,
                             .PIS = m_pis,
                             .Admissao = m_admissao,
                             .Categoria = m_categoria,
                             .NomeEmpregado = m_nomeEmpregado},
                            codigo, r.NumeroLinha);
}

// Returns whether the field is all digits. On failure it records the field text after the label,
// under the given code.
bool TArqGuia::Digitos(const TRegistroGuia &r, int inicio, int tamanho, const QString &rotulo, int codigo)
{
    const QString campo = r.Campo(inicio, tamanho);
    if (Numerico(campo))
        return true;
    Registrar(r, codigo, rotulo + campo);
    return false;
}

bool TArqGuia::DataValida(const TRegistroGuia &r, int inicio, const QString &rotulo, bool obrigatoria, int codigo)
{
    const QString campo = r.Campo(inicio, 8);
    const TDateTime data = DataDoTexto(campo);
    // An optional date passes if it is digits and converts to anything other than DataInvalida, so
    // it may convert to zero. A required date must also be greater than zero.
    const bool valida = Numerico(campo) && data != DataInvalida && (!obrigatoria || data > 0);
    if (!valida)
        Registrar(r, codigo, rotulo + campo);
    return valida;
}

void TArqGuia::Brancos(const TRegistroGuia &r, int inicio, int fim)
{
    // The range is inclusive: 289 to 494 reads 206 characters. Any non-blank character gives
    // finding 9, with the trimmed content.
    const QString campo = r.Campo(inicio, fim - inicio + 1);
    if (!campo.trimmed().isEmpty())
        Registrar(r, 9, QStringLiteral("Posições %1 a %2: ").arg(inicio).arg(fim) + campo.trimmed());
}

void TArqGuia::Sequencia(const TRegistroGuia &r)
{
    // Positions 495 to 500 hold the sequence number, which is checked only for digits, not for
    // continuity.
    Digitos(r, 495, 6, QStringLiteral("Número Sequêncial: "));
}

void TArqGuia::Regra(const TRegistroGuia &r, bool valido, const QString &mensagem, const QString &rotulo,
                     const QString &valor)
{
    // The validators report their finding code as text in Mensagem. toInt turns it into the code,
    // and text that is not a number gives code 0.
    if (!valido)
        Registrar(r, mensagem.toInt(), rotulo + valor);
}

// ------------------------------------------------------------------------------ structure

bool TArqGuia::ValidarEstrutura()
{
    // The counter is compared at the end rather than reset, because findings from earlier work
    // stay counted.
    const int antes = m_registradas;
    ReiniciarValidacao();
    std::vector<TRegistroGuia> registros;
    // All records are read first, because the checks below need the first, second, third and last
    // by index.
    registros.reserve(Linhas.size());
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        if (Interromper())
            return false;
        TRegistroGuia r;
        // A record of the wrong length cannot be read field by field: nothing after it is checked.
        if (!LerRegistro(Linhas[i], r, static_cast<int>(i + 1)) && r.Linha.size() != TamanhoRegistro)
            return false;
        registros.push_back(r);
    }
    const int n = static_cast<int>(registros.size());
    int linhaErrada = 0;
    // With at least four records, the first must be 0, the second 10, the third 40 and the last
    // 90. linhaErrada holds the 1-based line of the first mismatch: n = 5 with a 40 at index 1
    // gives 2.
    if (n > 3) {
        const std::array<std::pair<int, int>, 4> esperados = {{{0, 0}, {1, 10}, {2, 40}, {n - 1, 90}}};
        for (const auto &[indice, tipo] : esperados)
            if (linhaErrada == 0 && registros[indice].Tipo != tipo)
                linhaErrada = indice + 1;
    }
    // A file this short or misplaced gets one finding 385 and no further checks. The record
    // reported is the mismatched one, or the first. Its line is linhaErrada, which is 0 for a file
    // of three records or fewer. A leading header still supplies the context.
    if (n <= 3 || linhaErrada > 0) {
        TRegistroGuia r = n > 0 ? registros[linhaErrada > 0 ? linhaErrada - 1 : 0] : TRegistroGuia();
        if (n > 0 && registros[0].Tipo == 0)
            AtualizarContexto(registros[0]);
        r.NumeroLinha = linhaErrada;
        Registrar(r, 385, QStringLiteral("Tipo de Registro: ") + r.Linha.left(2));
        Mensagem = QStringLiteral("0385");
        return false;
    }

    // The successor table depends on ArquivoProprio only for a record 10 that directly follows a
    // worker's records.
    const bool proprio = ArquivoProprio();
    // Allowed successors: 0 to 10, 10 to 40, and 40 only to 42. After 42 to 46 may come 40, 44 to
    // 46, 80, or 10 when the file is not proprio. After 80 may come 10 or 90. A second 42 for the
    // same worker is therefore refused.
    const auto permitido = [proprio](int anterior, int tipo) {
        switch (anterior) {
        case 0:
            return tipo == 10;
        case 10:
            return tipo == 40;
        case 40:
            return tipo == 42;
        case 42:
        case 44:
        case 45:
        case 46:
            // An employer of a file this program wrote ends with its totals: a record 10 here
            // means a record 80 is missing. The bank's answers may go straight on.
            return tipo == 40 || tipo == 44 || tipo == 45 || tipo == 46 || tipo == 80 || (tipo == 10 && !proprio);
        case 80:
            return tipo == 10 || tipo == 90;
        default:
            return false;
        }
    };
    // -1 exempts the first record from the successor check. Records of an invalid type skip the
    // update below, so the next record is judged against the last valid one.
    int anterior = -1;
    for (int i = 0; i < n; ++i) {
        const TRegistroGuia &r = registros[i];
        AtualizarContexto(r);
        if (!TiposValidos().contains(r.Tipo)) {
            Registrar(r, 113, QStringLiteral("Tipo de Registro: ") + r.Linha.left(2));
            continue;
        }
        // A second header anywhere, or a 90 before the last line, gets both finding 135 and
        // finding 385.
        const bool repetido = i > 0 && (r.Tipo == 0 || (r.Tipo == 90 && i != n - 1));
        if (repetido) {
            Registrar(r, 135, QStringLiteral("Tipo de Registro: ") + r.Linha.left(2));
            Registrar(r, 385, QStringLiteral("Tipo de Registro: ") + r.Linha.left(2));
        } else if (anterior >= 0 && !permitido(anterior, r.Tipo)) {
            Registrar(r, 135, QStringLiteral("Tipo de Registro: ") + r.Linha.left(2));
        }
        anterior = r.Tipo;
    }
    return m_registradas == antes;
}

// ------------------------------------------------------------------------------ keys

bool TArqGuia::ValidarChaves()
{
    const int antes = m_registradas;
    ReiniciarValidacao();
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        if (Interromper())
            return false;
        TRegistroGuia r;
        // Lines that do not parse are skipped here without a finding; the structure pass has
        // already handled them.
        if (!Analisar(Linhas[i], r, static_cast<int>(i + 1)))
            continue;
        AtualizarContexto(r);
        ValidarChavesLinha(r);
    }
    return m_registradas == antes;
}

// Checks the inscription of the header (at 61 to 75) and of records 10 and 40 to 46 (at 3 to 17).
// For the worker records it also checks PIS, admission and category. Temporary business objects do
// the checking, and their Mensagem supplies the finding code.
void TArqGuia::ValidarChavesLinha(const TRegistroGuia &r)
{
    const bool trabalhador = r.Tipo == 40 || r.Tipo == 42 || r.Tipo == 44 || r.Tipo == 45 || r.Tipo == 46;
    if (r.Tipo != 0 && r.Tipo != 10 && !trabalhador)
        return;
    const int posicaoTipo = r.Tipo == 0 ? 61 : 3;
    TEmpresa empresa;
    const QString tipo = r.Campo(posicaoTipo, 1);
    const QString inscricao = r.Campo(posicaoTipo + 1, 14);
    // A non-digit type becomes 0 and is left to ValidarTipoInscricao.
    empresa.TipoInscricao = Numerico(tipo) ? tipo.toInt() : 0;
    empresa.Inscricao = inscricao;
    const bool tipoValido = empresa.ValidarTipoInscricao();
    Regra(r, tipoValido, empresa.Mensagem, QStringLiteral("Tipo de Inscrição: "), tipo);
    // The number is checked only after its type passed, so one bad type yields one finding, not
    // two.
    if (tipoValido)
        Regra(r, empresa.ValidarInscricao(), empresa.Mensagem, QStringLiteral("Inscrição: "), inscricao);
    if (!trabalhador)
        return;

    const QString pis = r.Campo(33, 11);
    // ConferirPIS returns empty for a valid PIS and the finding code otherwise.
    const QString codigoPis = TTrabalhador::ConferirPIS(pis);
    Regra(r, codigoPis.isEmpty(), codigoPis, QStringLiteral("PIS/PASEP: "), pis);
    const QString admissao = r.Campo(44, 8);
    const TDateTime data = DataDoTexto(admissao);
    // The admission date must be digits, greater than zero, and rated 0 by AvaliarData; anything
    // else gives finding 43.
    if (!Numerico(admissao) || !(data > 0) || U::AvaliarData(data) != 0)
        Registrar(r, 43, QStringLiteral("Data de Admissão: ") + admissao);
    const QString categoria = r.Campo(52, 2);
    TVinculo vinculo;
    vinculo.Carregar = false;
    vinculo.Categoria = Numerico(categoria) ? categoria.toInt() : 0;
    Regra(r, vinculo.ValidarCategoria(true), vinculo.Mensagem, QStringLiteral("Categoria: "), categoria);
}

// ------------------------------------------------------------------------------ fields

bool TArqGuia::ValidarCampos()
{
    const int antes = m_registradas;
    ReiniciarValidacao();
    // The progress maximum is the line count, and it advances once per record below.
    if (Acompanhamento)
        Acompanhamento->DefinirMaximo(static_cast<int>(Linhas.size()));
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        if (Interromper())
            return false;
        TRegistroGuia r;
        // A line that does not parse stops this pass without a finding of its own; m_valido is set
        // false so the file stays refused.
        if (!Analisar(Linhas[i], r, static_cast<int>(i + 1))) {
            m_valido = false;
            return false;
        }
        // An employer without its record 80 still gets its barcode's amount checked, under its
        // own name.
        if (m_valorCodigoPendente && (r.Tipo == 0 || r.Tipo == 10 || r.Tipo == 90)) {
            LimparContextoVinculo();
            ConferirValorCodigo();
        }
        AtualizarContexto(r);
        switch (r.Tipo) {
        case 0:
            ValidarCabecalho(r);
            break;
        case 10:
            ValidarEmpresa(r);
            break;
        case 40:
            ValidarTrabalhador(r);
            break;
        case 42:
            ValidarValores(r);
            break;
        case 44:
        case 45:
        case 46:
            ValidarComplementos(r);
            break;
        case 80:
            ValidarTotaisEmpresa(r);
            break;
        case 90:
            ValidarTotaisArquivo(r);
            break;
        default:
            break;
        }
        if (Acompanhamento)
            Acompanhamento->Avancar();
    }
    // An employer still pending at the end of the file is settled here.
    if (m_valorCodigoPendente) {
        LimparContextoVinculo();
        ConferirValorCodigo();
    }
    return m_registradas == antes;
}

bool TArqGuia::Validar()
{
    if (Acompanhamento) {
        Acompanhamento->Fase(5);
        Acompanhamento->Fase(2);
    }
    m_valido = true;
    m_interrompida = false;
    const TMemoriaReferencias referencias;
    // The rates and the known register are loaded once per validation. m_cadastroLido is true only
    // while the passes run; the scope guard clears it on every return.
    m_aliquotas.Carregar(Banco());
    m_conhecido = TCadastroConhecido::Ler(Banco());
    m_cadastroLido = true;
    const auto esquecer = qScopeGuard([this] { m_cadastroLido = false; });
    // The order matters: the field pass assumes the record order the structure pass enforced, and
    // && runs a pass only if the previous one found nothing.
    const bool valido = ValidarEstrutura() && ValidarChaves() && ValidarCampos();
    m_valido = valido;
    if (Acompanhamento)
        Acompanhamento->Fase(6);
    return valido;
}

void TArqGuia::ValidarCabecalho(const TRegistroGuia &r)
{
    // The file identifier at 341 to 370 must be 30 digits and not all zeros; otherwise it gets
    // finding 451.
    const QString identificador = r.Campo(341, 30);
    if (U::Vazio(identificador) || U::TodosZeros(identificador, 30) || !Numerico(identificador))
        Registrar(r, 451, QStringLiteral("Identificação do Arquivo: ") + identificador);
    if (r.Campo(54, 1) != QLatin1String("1"))
        Registrar(r, 131, QStringLiteral("Tipo Remessa: ") + r.Campo(54, 1));
    if (r.Campo(55, 2) != QLatin1String("02"))
        Registrar(r, 246, QStringLiteral("Código de Serviço: ") + r.Campo(55, 2));
    if (r.Campo(57, 4) != QLatin1String("FGTS"))
        Registrar(r, 247, QStringLiteral("Serviço: ") + r.Campo(57, 4));

    TResponsavel responsavel;
    PreencherResponsavel(r, responsavel);
    TResponsavel &p = responsavel;
    TEndereco &e = p.Endereco();
    Regra(r, p.ValidarRazaoSocial(true), p.Mensagem, QStringLiteral("Razão Social: "), r.Campo(76, 30));
    Regra(r, p.ValidarTelefone(), p.Mensagem, QStringLiteral("Telefone: "), r.Campo(230, 8));
    Regra(r, p.ValidarDDD(), p.Mensagem, QStringLiteral("DDD: "), r.Campo(226, 4));
    Regra(r, p.ValidarContato(), p.Mensagem, QStringLiteral("Contato: "), r.Campo(106, 20));
    Regra(r, p.ValidarEmail(), p.Mensagem, QStringLiteral("E-mail: "), r.Campo(238, 60));
    Regra(r, e.ValidarLogradouro(), e.Mensagem, QStringLiteral("Logradouro: "), r.Campo(126, 50));
    Regra(r, e.ValidarBairro(), e.Mensagem, QStringLiteral("Bairro: "), r.Campo(176, 20));
    Regra(r, e.ValidarCEP(), e.Mensagem, QStringLiteral("CEP: "), r.Campo(196, 8));
    Regra(r, e.ValidarLocalidade(), e.Mensagem, QStringLiteral("Localidade: "), r.Campo(204, 20));
    Regra(r, e.ValidarUF(), e.Mensagem, QStringLiteral("UF: "), r.Campo(224, 2));

    const QString recolhimento = r.Campo(305, 8);
    // Stored before it is judged, so ConferirCodigoBarras compares employers' barcodes with the
    // header's date even when that date failed here.
    m_recolhimento = recolhimento;
    const TDateTime dataRecolhimento = DataDoTexto(recolhimento);
    // Zeros or blanks give 62. A malformed date or one AvaliarData rejects gives 63. A date inside
    // the pro-rata period that is not a business day gives 397.
    if (U::TodosZeros(recolhimento, 8) || U::Vazio(recolhimento))
        Registrar(r, 62, QStringLiteral("Data Recolhimento: ") + recolhimento);
    else if (!Numerico(recolhimento) || dataRecolhimento == DataInvalida || U::AvaliarData(dataRecolhimento) != 0)
        Registrar(r, 63, QStringLiteral("Data Recolhimento: ") + recolhimento);
    else if (U::DentroPeriodoProRata(dataRecolhimento) && !U::DiaUtil(dataRecolhimento))
        Registrar(r, 397, QStringLiteral("Data Recolhimento: ") + recolhimento);

    // For TipoGuia 4 the validation date at 333 is required: blank gives 436, malformed gives 437,
    // and a date after the collection date gives 438.
    if (TipoGuia == 4) {
        const QString validacao = r.Campo(333, 8);
        const TDateTime dataValidacao = DataDoTexto(validacao);
        if (U::TodosZeros(validacao, 8) || U::Vazio(validacao))
            Registrar(r, 436, QStringLiteral("Data Validação: ") + validacao);
        else if (!Numerico(validacao) || dataValidacao == DataInvalida)
            Registrar(r, 437, QStringLiteral("Data Validação: ") + validacao);
        else if (dataRecolhimento > 0 && dataValidacao > dataRecolhimento)
            Registrar(r, 438, QStringLiteral("Data Validação: ") + validacao);
    }
    Brancos(r, 3, 53);
    Sequencia(r);
}

void TArqGuia::ValidarEmpresa(const TRegistroGuia &r)
{
    // The key is the inscription type and number, 3 to 17, compared as text.
    const QString chave = r.Campo(3, 15);
    // A repeated employer breaks the ascending order as much as a smaller one.
    if (!m_chaveEmpresa.isEmpty() && chave <= m_chaveEmpresa)
        Registrar(r, 232, QStringLiteral("Inscrição: ") + chave);
    const QString codigo = r.Campo(217, 44);
    // Only the immediately preceding employer's barcode is compared, not every earlier one.
    if (!m_codigoEmpresa.isEmpty() && codigo == m_codigoEmpresa)
        Registrar(r, 386, QStringLiteral("Código de Barras: ") + codigo);
    m_chaveEmpresa = chave;
    m_codigoEmpresa = codigo;
    // Per-employer state restarts here, so one employer's workers are never compared with
    // another's. The FPAS is kept for the workers' rules.
    m_chaveVinculo.clear();
    m_ordemVinculo.clear();
    m_pisEmpresa.clear();
    m_somasEmpresa = TSomas();
    m_fpasEmpresa = r.Campo(207, 3);

    TEmpresa empresa;
    PreencherEmpresa(r, empresa);
    // The known register is handed over only while Validar runs.
    if (m_cadastroLido)
        empresa.DefinirCadastroConhecido(&m_conhecido);
    TEndereco &e = empresa.Endereco();
    Regra(r, empresa.ValidarRazaoSocial(true), empresa.Mensagem, QStringLiteral("Razão Social: "), r.Campo(54, 40));
    Regra(r, empresa.ValidarTelefone(), empresa.Mensagem, QStringLiteral("Telefone: "), r.Campo(198, 8));
    // Simples is validated only once it is a digit, so a bad character yields one finding.
    if (Digitos(r, 206, 1, QStringLiteral("Simples: ")))
        Regra(r, empresa.ValidarSimples(), empresa.Mensagem, QStringLiteral("Simples: "), r.Campo(206, 1));
    Regra(r, empresa.ValidarCNAE(), empresa.Mensagem, QStringLiteral("CNAE: "), r.Campo(210, 7));
    Regra(r, empresa.ValidarFPAS(), empresa.Mensagem, QStringLiteral("FPAS: "), r.Campo(207, 3));
    Regra(r, empresa.ValidarDDD(), empresa.Mensagem, QStringLiteral("DDD: "), r.Campo(194, 4));
    Regra(r, e.ValidarLogradouro(), e.Mensagem, QStringLiteral("Logradouro: "), r.Campo(94, 50));
    Regra(r, e.ValidarBairro(), e.Mensagem, QStringLiteral("Bairro: "), r.Campo(144, 20));
    Regra(r, e.ValidarCEP(), e.Mensagem, QStringLiteral("CEP: "), r.Campo(164, 8));
    Regra(r, e.ValidarLocalidade(), e.Mensagem, QStringLiteral("Localidade: "), r.Campo(172, 20));
    Regra(r, e.ValidarUF(), e.Mensagem, QStringLiteral("UF: "), r.Campo(192, 2));
    Digitos(r, 261, 3, QStringLiteral("Banco: "));
    Digitos(r, 264, 5, QStringLiteral("Agência: "));
    // For TipoGuia 5 the dates at 269 and 277 are both required.
    if (TipoGuia == 5) {
        DataValida(r, 269, QStringLiteral("Data Recolhimento: "), true);
        DataValida(r, 277, QStringLiteral("Data Processamento: "), true);
    }
    // An employer record must hold zeros at 18 to 53, whereas its record 80 must hold nines there.
    if (!U::TodosZeros(r.Campo(18, 36), 36))
        Registrar(r, 13, QStringLiteral("Posições 18 a 53: ") + r.Campo(18, 36));
    // 285-288 carry the check digits of the typed line's blocks; the filler starts after them.
    // The bank's answers may leave them blank.
    if (ArquivoProprio() || !U::Vazio(r.Campo(285, 4)))
        Digitos(r, 285, 4, QStringLiteral("Dígitos da Linha Digitável: "));
    // The barcode against its own digits, the header's date and the employer's amounts: what this
    // program wrote must agree with itself; the bank's answers are not refused for it.
    if (ArquivoProprio())
        ConferirCodigoBarras(r);
    Brancos(r, 289, 494);
    Sequencia(r);
}

// The barcode is "858", its check digit, the amount in cents (11), "0239", the collection date
// "yyyyMMdd" and the guide number (17).
void TArqGuia::ConferirCodigoBarras(const TRegistroGuia &r)
{
    const QString codigo = r.Campo(217, 44);
    const QString rotulo = QStringLiteral("Código de Barras: ");
    if (!Numerico(codigo)) {
        Registrar(r, 241, rotulo + codigo);
        return;
    }
    // The check digit is the modulo-11 digit of the other 43 digits (the first three, then
    // everything from the fifth on), compared with the fourth character.
    if (U::DigitoModulo11(codigo.left(3) + codigo.mid(4)) != codigo.mid(3, 1))
        Registrar(r, 242, rotulo + codigo);
    const QString digitos = r.Campo(285, 4);
    // The typed line's digits are compared only when numeric; a non-numeric field has already been
    // reported by ValidarEmpresa.
    if (Numerico(digitos) && digitos != U::DigitosLinha(codigo))
        Registrar(r, 242, rotulo + codigo + QStringLiteral(" - ") + digitos);
    if (!m_recolhimento.isEmpty()) {
        // The header date, stored as DDMMAAAA, is reordered to AAAAMMDD and compared with barcode
        // characters 19 to 26 (0-based), right after 3 + 1 + 11 + 4 leading characters.
        const QString recolhimento = m_recolhimento.mid(4, 4) + m_recolhimento.mid(2, 2) + m_recolhimento.left(2);
        if (codigo.mid(19, 8) != recolhimento)
            Registrar(r, 457, rotulo + codigo);
    }
    // The record is kept so its amount can be checked after its workers' records 42 have been
    // summed.
    m_registroEmpresa = r;
    m_valorCodigoPendente = true;
}

void TArqGuia::ConferirValorCodigo()
{
    // Cleared first, so each employer is settled only once.
    m_valorCodigoPendente = false;
    const std::array<qint64, 7> &s = m_somasEmpresa.valores;
    // The 11-digit amount at barcode characters 4 to 14 must equal the employer's sum of the five
    // amount kinds. This reads m_somasEmpresa, so it must run before ValidarTotaisEmpresa resets
    // the sums.
    const qint64 total = s[0] + s[1] + s[2] + s[3] + s[4];
    const QString codigo = m_registroEmpresa.Campo(217, 44);
    if (Centavos(codigo.mid(4, 11)) != total)
        Registrar(m_registroEmpresa, 458, QStringLiteral("Código de Barras: ") + codigo);
}

void TArqGuia::ValidarTrabalhador(const TRegistroGuia &r)
{
    // A worker must carry the current employer's key; a mismatch gives finding 349.
    if (r.Campo(3, 15) != m_chaveEmpresa)
        Registrar(r, 349, QStringLiteral("Inscrição: ") + r.Campo(3, 15));
    const QString pis = r.Campo(33, 11);
    // A PIS repeated within one employer gives finding 359.
    if (m_pisEmpresa.contains(pis))
        Registrar(r, 359, QStringLiteral("PIS/PASEP: ") + pis);
    m_pisEmpresa.insert(pis);
    const QString admissao = r.Campo(44, 8);
    // The order key is PIS, then category, then the admission date reordered from DDMMAAAA to
    // AAAAMMDD. Equal keys pass here, unlike repeated employers.
    const QString ordem = pis + r.Campo(52, 2) + admissao.mid(4, 4) + admissao.mid(2, 2) + admissao.left(2);
    if (!m_ordemVinculo.isEmpty() && ordem < m_ordemVinculo)
        Registrar(r, 232, QStringLiteral("PIS/PASEP: ") + pis);
    m_ordemVinculo = ordem;
    // Characters 3 to 53 form the key that the worker's records 42 to 46 must repeat.
    m_chaveVinculo = r.Campo(3, 51);

    for (TSomas *somas : {&m_somasEmpresa, &m_somasArquivo}) {
        ++somas->contagens[0];
        // Remuneration is the sum of three fields: 100000, 50000 and 0 cents add 150000 to
        // valores[5]. Non-digit fields add 0.
        somas->valores[5] += Centavos(r.Campo(270, 15)) + Centavos(r.Campo(293, 15)) + Centavos(r.Campo(316, 15));
        somas->valores[6] += Centavos(r.Campo(339, 15));
    }
    ValidarRegraTrabalhador(r);
    const QString tipoPensao = r.Campo(210, 1).toUpper();
    // Types P and N must carry no amount at 216, and types V and N no percentage at 211.
    if ((tipoPensao == QLatin1String("P") || tipoPensao == QLatin1String("N")) && Centavos(r.Campo(216, 15)) > 0)
        Registrar(r, 334, QStringLiteral("Valor da Pensão: ") + r.Campo(216, 15));
    if ((tipoPensao == QLatin1String("V") || tipoPensao == QLatin1String("N")) && Centavos(r.Campo(211, 5)) > 0)
        Registrar(r, 335, QStringLiteral("Valor Percentual da Pensão: ") + r.Campo(211, 5));
    Brancos(r, 354, 494);
    Sequencia(r);
}

// Works in two stages. Every field first goes through a format check, and only a record whose
// fields all passed goes on to the business objects' rules.
void TArqGuia::ValidarRegraTrabalhador(const TRegistroGuia &r)
{
    struct TFormato {
        const char *rotulo;
        int inicio;
        int tamanho; // 0 for a date
    };
    static const TFormato formatos[] = {
        {"Tipo Inscrição Tomador: ", 18, 1},
        {"Inscrição Tomador: ", 19, 14},
        {"Número CTPS: ", 125, 7},
        {"Serie CTPS: ", 132, 5},
        {"Data Opção: ", 137, 0},
        {"Data Nascimento: ", 145, 0},
        {"Data Movimento: ", 153, 0},
        {"Data Dissídio: ", 163, 0},
        {"Aviso: ", 171, 1},
        {"Sexo: ", 178, 1},
        {"Grau Instrução: ", 179, 2},
        {"Horas Trabalhadas: ", 181, 2},
        {"Data Aviso: ", 186, 0},
        {"Valor Dissídio: ", 195, 15},
        {"Valor Percentual da Pensão: ", 211, 5},
        {"Valor da Pensão: ", 216, 15},
        {"CPF: ", 231, 11},
        {"Banco: ", 242, 3},
        {"Agência: ", 245, 4},
        {"Conta: ", 249, 13},
        {"Data Recolhimento Mês Anterior: ", 262, 0},
        {"Valor Remuneração do Mês Anterior: ", 270, 15},
        {"Data Recolhimento Mês Rescisório: ", 285, 0},
        {"Valor Remuneração do Mês Rescisório: ", 293, 15},
        {"Data Devida Aviso Prévio Indenizado: ", 308, 0},
        {"Valor Aviso Indenizado: ", 316, 15},
        {"Data Devida Multa Rescisória: ", 331, 0},
        {"Saldo Rescisório: ", 339, 15},
    };
    bool formatado = true;
    for (const TFormato &f : formatos) {
        const QString rotulo = QString::fromUtf8(f.rotulo);
        formatado =
            (f.tamanho == 0 ? DataValida(r, f.inicio, rotulo, false) : Digitos(r, f.inicio, f.tamanho, rotulo)) &&
            formatado;
    }
    // The register's rules read numbers and dates: a field that is not one was already recorded.
    if (!formatado)
        return;

    TGuiaTrabalhador guia;
    PreencherGuiaTrabalhador(r, guia);
    TTrabalhador &t = guia.Trabalhador();
    TVinculo &v = guia.Vinculo();
    TRescisao &res = guia.Rescisao();
    // What the bond's checks ask of the records around it, as this file tells it.
    t.Vinculo().Categoria = v.Categoria;
    v.Rescisao().SaldoRescisorio = res.SaldoRescisorio;
    v.Empresa().FPAS = m_fpasEmpresa;
    res.DefinirDadosVinculo({v.CodigoMovimentacao, v.DataMovimentacao, v.AvisoPrevio});
    if (m_cadastroLido) {
        res.DefinirAliquotas(&m_aliquotas);
        v.DefinirCadastroConhecido(&m_conhecido);
    }

    struct TRegraCampo {
        const char *rotulo;
        int inicio;
        int tamanho;
        TNegocio *registro;
        // The lambdas capture t, v and res by reference; these locals outlive the loop that calls
        // them.
        std::function<bool()> validar;
    };
    // Each rule's object reports the failure code in its Mensagem. The dissídio date is checked
    // only when it is greater than zero, and each pension field only for its own pension type.
    const std::vector<TRegraCampo> regras = {
        {"Nome: ", 54, 70, &t, [&] { return t.ValidarNome(); }},
        {"CPF: ", 231, 11, &t, [&] { return t.ValidarCPF(); }},
        {"Número CTPS: ", 125, 7, &t, [&] { return t.ValidarCTPS(true); }},
        {"Serie CTPS: ", 132, 5, &t, [&] { return t.ValidarSerieCTPS(true); }},
        {"Sexo: ", 178, 1, &t, [&] { return t.ValidarSexo(); }},
        {"Grau Instrução: ", 179, 2, &t, [&] { return t.ValidarGrauInstrucao(); }},
        {"Data Nascimento: ", 145, 8, &t, [&] { return t.ValidarDataNascimento(); }},
        {"CBO: ", 172, 6, &v, [&] { return v.ValidarCBO(); }},
        {"Código Movimentação: ", 161, 2, &v, [&] { return v.ValidarMovimentacao(); }},
        {"Data Opção: ", 137, 8, &v, [&] { return v.ValidarDataOpcao(); }},
        {"Data Movimento: ", 153, 8, &v, [&] { return v.ValidarDataMovimentacao(); }},
        {"Aviso: ", 171, 1, &v, [&] { return v.ValidarAvisoPrevio(); }},
        {"Data Aviso: ", 186, 8, &v, [&] { return v.ValidarDataInicioAviso(); }},
        {"Horas Trabalhadas: ", 181, 2, &v, [&] { return v.ValidarHorasSemanais(); }},
        {"Reposição de Vagas: ", 194, 1, &v, [&] { return v.ValidarReposicaoVagas(); }},
        {"Código Saque: ", 183, 3, &v, [&] { return v.ValidarCodigoSaque(); }},
        {"Tipo Inscrição Tomador: ", 18, 1, &v, [&] { return v.ValidarTipoInscricaoTomador(); }},
        {"Inscrição Tomador: ", 19, 14, &v, [&] { return v.ValidarInscricaoTomador(); }},
        {"Banco: ", 242, 3, &v, [&] { return v.ValidarBanco(); }},
        {"Agência: ", 245, 4, &v, [&] { return v.ValidarAgencia(); }},
        {"Conta: ", 249, 13, &v, [&] { return v.ValidarConta(); }},
        {"Data Dissídio: ", 163, 8, &res, [&] { return !(res.DataDissidio > 0) || res.ValidarDataDissidio(); }},
        {"Valor Dissídio: ", 195, 15, &res, [&] { return res.ValidarValorDissidio(); }},
        {"Valor Remuneração do Mês Anterior: ", 270, 15, &res, [&] { return res.ValidarRemuneracaoAnterior(); }},
        {"Valor Remuneração do Mês Rescisório: ", 293, 15, &res, [&] { return res.ValidarRemuneracaoRescisao(); }},
        {"Valor Aviso Indenizado: ", 316, 15, &res, [&] { return res.ValidarAvisoPrevioIndenizado(); }},
        {"Tipo Pensão: ", 210, 1, &res, [&] { return res.ValidarTipoPensao(); }},
        {"Valor Percentual da Pensão: ", 211, 5, &res,
         [&] { return res.TipoPensao != QLatin1String("P") || res.ValidarPensaoPercentual(); }},
        {"Valor da Pensão: ", 216, 15, &res,
         [&] { return res.TipoPensao != QLatin1String("V") || res.ValidarPensaoValor(); }},
    };
    for (const TRegraCampo &regra : regras) {
        const bool valido = regra.validar();
        Regra(r, valido, regra.registro->Mensagem, QString::fromUtf8(regra.rotulo),
              r.Campo(regra.inicio, regra.tamanho));
    }
}

void TArqGuia::ValidarValores(const TRegistroGuia &r)
{
    // An amounts record must repeat the key of the record 40 before it.
    if (r.Campo(3, 51) != m_chaveVinculo)
        Registrar(r, 349, QStringLiteral("Chave: ") + r.Campo(3, 51));
    for (TSomas *somas : {&m_somasEmpresa, &m_somasArquivo})
        ++somas->contagens[1];
    // An amount that is not digits is reported and left out of the sums. Amount i adds to kind i %
    // 5: i = 12 adds to valores[2], the Multa of the Aviso Prévio parcel.
    for (int i = 0; i < 20; ++i) {
        if (!Digitos(r, 54 + 13 * i, 13, RotulosValores()[i]))
            continue;
        const qint64 centavos = Centavos(r.Campo(54 + 13 * i, 13));
        m_somasEmpresa.valores[i % 5] += centavos;
        m_somasArquivo.valores[i % 5] += centavos;
    }
    Brancos(r, 314, 494);
    Sequencia(r);
}

void TArqGuia::ValidarComplementos(const TRegistroGuia &r)
{
    if (r.Campo(3, 51) != m_chaveVinculo)
        Registrar(r, 349, QStringLiteral("Chave: ") + r.Campo(3, 51));
    for (TSomas *somas : {&m_somasEmpresa, &m_somasArquivo})
        ++somas->contagens[2 + r.Tipo - 44];
    // Pairs of a 6-digit competence and a 15-digit value, 21 characters each, run from 54 while
    // they end before 495: 21 pairs, the last at 474 to 494. These values are not summed.
    for (int inicio = 54; inicio + 21 <= 495; inicio += 21) {
        Digitos(r, inicio, 6, QStringLiteral("Competência: "));
        Digitos(r, inicio + 6, 15, QStringLiteral("Valor da Competência: "));
    }
    Sequencia(r);
}

// Field i is checked for digits first, then compared with the expected sum in cents. A mismatch
// gets code primeiroCodigo + i: with 315, the sixth field (i = 5) gets 320. Only the first quantos
// entries are read.
void TArqGuia::ConferirTotais(const TRegistroGuia &r, const std::array<int, 7> &posicoes,
                              const std::array<int, 7> &tamanhos, const std::array<qint64, 7> &esperados,
                              const QStringList &rotulos, int quantos, int primeiroCodigo)
{
    for (int i = 0; i < quantos; ++i) {
        if (!Digitos(r, posicoes[i], tamanhos[i], rotulos[i]))
            continue;
        // Sums compared in cents: a double would miss or invent a cent.
        if (Centavos(r.Campo(posicoes[i], tamanhos[i])) != esperados[i])
            Registrar(r, primeiroCodigo + i, rotulos[i] + r.Campo(posicoes[i], tamanhos[i]));
    }
}

void TArqGuia::ConferirContagens(const TRegistroGuia &r, int inicio, const std::array<qint64, 7> &esperadas,
                                 const QStringList &rotulos)
{
    // Seven 6-digit counts from inicio. A mismatch gets codes 322 to 328 in TSomas::contagens
    // order; from 159, the records 42 count sits at 165.
    for (int i = 0; i < 7; ++i) {
        const int posicao = inicio + 6 * i;
        if (!Digitos(r, posicao, 6, rotulos[i]))
            continue;
        if (Centavos(r.Campo(posicao, 6)) != esperadas[i])
            Registrar(r, 322 + i, rotulos[i] + r.Campo(posicao, 6));
    }
}

void TArqGuia::ValidarTotaisEmpresa(const TRegistroGuia &r)
{
    // Settled before anything else, while m_somasEmpresa still holds this employer's sums.
    if (m_valorCodigoPendente)
        ConferirValorCodigo();
    if (r.Campo(3, 15) != m_chaveEmpresa)
        Registrar(r, 349, QStringLiteral("Inscrição: ") + r.Campo(3, 15));
    if (!U::TodosNoves(r.Campo(18, 36), 36))
        Registrar(r, 9, QStringLiteral("Posições 18 a 53: ") + r.Campo(18, 36));
    const QStringList rotulos = {QStringLiteral("Depósito FGTS: "),
                                 QStringLiteral("JAM Calculado: "),
                                 QStringLiteral("Multa: "),
                                 QStringLiteral("Contribução Social: "),
                                 QStringLiteral("Multa Contribução Social: "),
                                 QStringLiteral("Remuneração: "),
                                 QStringLiteral("Saldo Rescisório: ")};
    // Seven 15-digit totals at 54 to 158, in the order of TSomas::valores, followed by the counts
    // at 159 to 200.
    ConferirTotais(r, {54, 69, 84, 99, 114, 129, 144}, {15, 15, 15, 15, 15, 15, 15}, m_somasEmpresa.valores, rotulos, 7,
                   315);
    ConferirContagens(r, 159, m_somasEmpresa.contagens, RotulosContagens());
    Brancos(r, 201, 494);
    Sequencia(r);
    // Sums restart for the next employer; the file's sums keep growing.
    m_somasEmpresa = TSomas();
}

void TArqGuia::ValidarTotaisArquivo(const TRegistroGuia &r)
{
    if (!U::TodosNoves(r.Campo(3, 51), 51))
        Registrar(r, 9, QStringLiteral("Posições 3 a 53: ") + r.Campo(3, 51));
    const std::array<qint64, 7> &s = m_somasArquivo.valores;
    const QStringList rotulos = {
        QStringLiteral("Total Remuneração: "),        QStringLiteral("Total Depósito FGTS: "),
        QStringLiteral("Total JAM Calculado: "),      QStringLiteral("Total Multa: "),
        QStringLiteral("Total Contribução Social: "), QStringLiteral("Total Multa Contribução Social: ")};
    // The file totals put remuneration first (17 digits), then deposit (16), then four fields of
    // 15, so the expected sums are reordered to match. Saldo Rescisório is not compared, since
    // only six are read. A remuneration mismatch gets code 315 here but 320 in record 80.
    ConferirTotais(r, {54, 71, 87, 102, 117, 132, 0}, {17, 16, 15, 15, 15, 15, 0},
                   {s[5], s[0], s[1], s[2], s[3], s[4], 0}, rotulos, 6, 315);
    ConferirContagens(r, 147, m_somasArquivo.contagens, RotulosContagens());
    Brancos(r, 189, 494);
    Sequencia(r);
}
