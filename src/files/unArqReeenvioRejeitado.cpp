/*
 * Checks a bank rejection file held in Linhas and then records each rejected guide as a finding.
 * Importar keeps a copy when configured. Executar then runs three passes: ValidarEstrutura checks
 * the record order, ValidarChaves the inscriptions, and ValidarCampos the lengths, dates,
 * identifier and trailer count, each running only when the pass before it recorded nothing. Each
 * pass calls Contexto before recording, so a finding carries the responsible party and employer of
 * its line, and each pass polls Interromper through the progress object Importar keeps in
 * m_acompanhamento. GravarRejeicoes stores its findings inside one transaction.
 */
#include "unArqReeenvioRejeitado.h"

#include "unConfiguracao.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unPastas.h"
#include "unTarefa.h"
#include "unTexto1252.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QScopeGuard>

using U = TUtilitarios;

namespace
{

// Reads by the 1-based positions of the bank's layout, so Pos(linha, 91, 2) gives characters 91
// and 92; a line too short for the range gives fewer characters or an empty string.
QString Pos(const QString &linha, int inicio, int tamanho)
{
    return linha.mid(inicio - 1, tamanho);
}

// An empty field is not digits, so a missing field is always a finding instead of being read as
// zero.
bool Digitos(const QString &texto)
{
    return !texto.isEmpty() && U::SomenteNumeros(texto);
}

// The record type is the first character; an empty line gives a null QChar, which matches none of
// the types 0, 1 or 9.
QChar Tipo(const QString &linha)
{
    return linha.isEmpty() ? QChar() : linha.at(0);
}

} // namespace

TArqReeenvioRejeitado::TArqReeenvioRejeitado()
{
    // Qualified, so this class's own reset is the one that runs during construction.
    TArqReeenvioRejeitado::Inicializar();
}

TArqReeenvioRejeitado::~TArqReeenvioRejeitado() = default;

void TArqReeenvioRejeitado::Inicializar()
{
    m_identificador.clear();
    m_detalhes = 0;
    m_rejeicoes = 0;
    m_registradas = 0;
    m_cancelado = false;
    m_contexto = TContexto();
}

void TArqReeenvioRejeitado::LiberarObjetos() {}

// A reason outside the table, such as 17, gives SemCodigo, and RegistrarInconsistencia then leaves
// Mensagem as it was for that finding.
int TArqReeenvioRejeitado::CodigoMotivo(int motivo)
{
    static const QHash<int, int> codigos = {{1, 456},  {2, 457},  {3, 458},  {4, 459},  {5, 460},  {6, 461},
                                            {7, 462},  {8, 463},  {9, 464},  {10, 296}, {11, 465}, {12, 466},
                                            {13, 467}, {14, 468}, {15, 469}, {16, 470}};
    if (motivo == 0)
        return 0;
    return codigos.value(motivo, TInconsistencia::SemCodigo);
}

bool TArqReeenvioRejeitado::Importar()
{
    // A local progress object takes the caller's place, so both overloads follow the same path.
    TAcompanhamento ninguem;
    return Importar(ninguem);
}

bool TArqReeenvioRejeitado::Importar(TAcompanhamento &acompanhamento)
{
    Inicializar();
    Mensagem.clear();
    acompanhamento.Fase(1);
    // Each line is counted twice, once in ValidarCampos and once after storing, so a file of 10
    // lines gives a maximum of 20.
    acompanhamento.DefinirMaximo(static_cast<int>(2 * Linhas.size()));
    // The copy is written before any check, so a file the checks refuse is still kept when the
    // setting is on.
    GuardarCopia();
    m_acompanhamento = &acompanhamento;
    // The guard clears the pointer on every way out, an exception included, so Interromper never
    // reads a progress object that has gone.
    const auto soltar = qScopeGuard([this] { m_acompanhamento = nullptr; });
    try {
        return Executar(acompanhamento);
    } catch (const EErro &) {
        // A finding that could not be recorded ends the load; Mensagem says why.
        return false;
    }
}

bool TArqReeenvioRejeitado::Interromper()
{
    // Once set, m_cancelado stays true until Inicializar, so every later poll stops its pass at
    // once.
    if (m_acompanhamento && m_acompanhamento->Cancelado())
        m_cancelado = true;
    return m_cancelado;
}

bool TArqReeenvioRejeitado::Executar(TAcompanhamento &acompanhamento)
{
    // Fields are read by position, so they are checked only after the record order and the keys
    // have passed.
    if (!ValidarEstrutura())
        return false;
    acompanhamento.Fase(5);
    acompanhamento.Fase(2);
    if (!ValidarChaves() || !ValidarCampos())
        return false;
    acompanhamento.Fase(6);
    acompanhamento.Fase(3);
    const bool gravadas = GravarRejeicoes();
    // The storing step advances by the whole line count in one step, filling the second half of
    // the maximum whether or not storing succeeded.
    acompanhamento.AvancarPor(static_cast<int>(Linhas.size()));
    if (gravadas)
        acompanhamento.Fase(7);
    return gravadas;
}

// With GRAVA_ARQUIVO=S the lines are kept beside the program, as the bank sent them.
void TArqReeenvioRejeitado::GuardarCopia() const
{
    // The copy's name ends with the local date and time to the second.
    if (GravaArquivoLigado())
        Texto1252::GravarLinhas(
            Pastas::Caminho(QStringLiteral("GUIA_PROCESSADO_REJEITADO") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
                            QStringLiteral(".txt")),
            Linhas);
}

// ------------------------------------------------------------------------------ findings

void TArqReeenvioRejeitado::Contexto(const QString &linha)
{
    // A header starts a new responsible party and clears the employer of the previous group. A
    // detail keeps the responsible party and takes its employer from positions 2-16. A trailer or
    // an unknown line keeps only the responsible party.
    if (Tipo(linha) == QLatin1Char('0')) {
        m_contexto.tipoResponsavel = Pos(linha, 16, 1);
        m_contexto.inscricaoResponsavel = Pos(linha, 17, 14);
        m_contexto.nomeResponsavel = Pos(linha, 31, 24).trimmed();
        m_contexto.tipoEmpresa.clear();
        m_contexto.inscricaoEmpresa.clear();
    } else if (Tipo(linha) == QLatin1Char('1')) {
        m_contexto.tipoEmpresa = Pos(linha, 2, 1);
        m_contexto.inscricaoEmpresa = Pos(linha, 3, 14);
    } else {
        m_contexto.tipoEmpresa.clear();
        m_contexto.inscricaoEmpresa.clear();
    }
}

void TArqReeenvioRejeitado::Registrar(const QString &linha, int numero, int codigo, const QString &conteudo)
{
    // Each pass compares this count before and after itself to learn whether it found anything;
    // RegistrarInconsistencia throws when the finding cannot be stored, and Importar catches that.
    ++m_registradas;
    RegistrarInconsistencia({.Conteudo = conteudo,
                             .Registro = Tipo(linha),
                             .TipoInscricaoResponsavel = m_contexto.tipoResponsavel,
                             .InscricaoResponsavel = m_contexto.inscricaoResponsavel,
                             .RazaoSocialResponsavel = m_contexto.nomeResponsavel,
                             .TipoInscricaoEmpresa = m_contexto.tipoEmpresa,
                             .InscricaoEmpresa = m_contexto.inscricaoEmpresa},
                            codigo, numero);
}

void TArqReeenvioRejeitado::ConferirData(const QString &linha, int numero, int inicio, const QString &rotulo)
{
    const QString texto = Pos(linha, inicio, 8);
    const TDateTime data = U::TextoParaData(texto, false);
    // A text with any non-digit is a finding, and so is one that TextoParaData refuses or that
    // does not come out above zero.
    if (!Digitos(texto) || data == DataInvalida || !(data > 0))
        Registrar(linha, numero, CodigoEstrutura, rotulo + texto);
}

// ------------------------------------------------------------------------------ checks

bool TArqReeenvioRejeitado::ValidarEstrutura()
{
    const int antes = m_registradas;
    const qsizetype n = Linhas.size();
    if (n <= 2 || Tipo(Linhas[0]) != QLatin1Char('0') || Tipo(Linhas[1]) != QLatin1Char('1') ||
        Tipo(Linhas[n - 1]) != QLatin1Char('9')) {
        if (n > 0)
            Contexto(Linhas[0]);
        Registrar(n > 0 ? Linhas[0] : QString(), 0, CodigoEstrutura,
                  QStringLiteral("Quantidade de Registros: %1").arg(n));
        return false;
    }
    QChar anterior;
    for (qsizetype i = 0; i < n; ++i) {
        if (Interromper())
            return false;
        const QString &linha = Linhas[i];
        const int numero = static_cast<int>(i + 1);
        const QChar tipo = Tipo(linha);
        Contexto(linha);
        // An unknown type is recorded with code 113 and still becomes anterior, so it is what the
        // next line is compared against.
        if (tipo != QLatin1Char('0') && tipo != QLatin1Char('1') && tipo != QLatin1Char('9')) {
            Registrar(linha, numero, 113, QStringLiteral("Tipo de Registro: ") + Pos(linha, 1, 1));
            anterior = tipo;
            continue;
        }
        // A header anywhere but first, a trailer anywhere but last, or a header right after a
        // detail is recorded with code 135.
        const bool fora = (tipo == QLatin1Char('0') && i > 0) || (tipo == QLatin1Char('9') && i != n - 1) ||
                          (anterior == QLatin1Char('1') && tipo == QLatin1Char('0'));
        if (fora)
            Registrar(linha, numero, 135, QStringLiteral("Tipo de Registro: ") + Pos(linha, 1, 1));
        anterior = tipo;
    }
    return m_registradas == antes;
}

bool TArqReeenvioRejeitado::ValidarChaves()
{
    const int antes = m_registradas;
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        if (Interromper())
            return false;
        const QString &linha = Linhas[i];
        const QChar tipo = Tipo(linha);
        if (tipo != QLatin1Char('0') && tipo != QLatin1Char('1'))
            continue;
        Contexto(linha);
        // The header keeps its inscription type at 16 and its number at 17-30, a detail at 2 and
        // 3-16, the same places Contexto reads.
        const int posicao = tipo == QLatin1Char('0') ? 16 : 2;
        const QString tipoInscricao = Pos(linha, posicao, 1);
        const QString inscricao = Pos(linha, posicao + 1, 14);
        TEmpresa empresa;
        empresa.Carregar = false;
        // A type that is not a digit is passed on as 0 and left to the TEmpresa checks.
        empresa.TipoInscricao = Digitos(tipoInscricao) ? tipoInscricao.toInt() : 0;
        empresa.Inscricao = inscricao;
        if (!Digitos(inscricao) || !empresa.ValidarTipoInscricao() || !empresa.ValidarInscricao())
            Registrar(linha, static_cast<int>(i + 1), CodigoEstrutura,
                      QStringLiteral("Inscrição: ") + tipoInscricao + QLatin1Char(' ') + inscricao);
    }
    return m_registradas == antes;
}

bool TArqReeenvioRejeitado::ValidarCampos()
{
    const int antes = m_registradas;
    // Reset here because the trailer compares its count with the details seen in this pass.
    m_detalhes = 0;
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        if (Interromper())
            return false;
        const QString &linha = Linhas[i];
        const int numero = static_cast<int>(i + 1);
        Contexto(linha);
        // Fields are read by position: a line of another length cannot be read at all.
        if (linha.size() != TamanhoRegistro) {
            Registrar(linha, numero, CodigoEstrutura, QStringLiteral("Tamanho: %1").arg(linha.size()));
            // The pass ends at the first such line, so later lines are neither checked nor counted
            // in progress.
            return false;
        }
        if (Tipo(linha) == QLatin1Char('0')) {
            ValidarCabecalho(linha, numero);
        } else if (Tipo(linha) == QLatin1Char('1')) {
            ValidarDetalhe(linha, numero);
        } else {
            const QString quantidade = Pos(linha, 2, 8);
            // The trailer is known to be last here, so every detail has been counted: three
            // details need 00000003 at positions 2-9.
            if (!Digitos(quantidade) || quantidade.toInt() != m_detalhes)
                Registrar(linha, numero, CodigoEstrutura, QStringLiteral("Quantidade de Registros: ") + quantidade);
        }
        m_acompanhamento->Avancar();
    }
    return m_registradas == antes;
}

void TArqReeenvioRejeitado::ValidarCabecalho(const QString &linha, int numero)
{
    const QString identificador = Pos(linha, 55, 30);
    // The identifier is kept only when all 30 characters at 55-84 are digits.
    if (Digitos(identificador) && identificador.size() == 30)
        m_identificador = identificador;
    else
        Registrar(linha, numero, CodigoEstrutura, QStringLiteral("Identificação do Arquivo: ") + identificador);
    TEmpresa responsavel;
    responsavel.Carregar = false;
    // The name is checked trimmed, from the context, while the finding shows the 24 characters as
    // the bank wrote them.
    responsavel.RazaoSocial = m_contexto.nomeResponsavel;
    if (!responsavel.ValidarRazaoSocial(true))
        Registrar(linha, numero, CodigoEstrutura, QStringLiteral("Razão Social: ") + Pos(linha, 31, 24));
    ConferirData(linha, numero, 2, QStringLiteral("Data do Arquivo: "));
}

void TArqReeenvioRejeitado::ValidarDetalhe(const QString &linha, int numero)
{
    // Counted even when its fields fail, so the trailer count is set against every detail line.
    ++m_detalhes;
    ConferirData(linha, numero, 17, QStringLiteral("Data: "));
    // The bar code takes positions 25-68 and the reason 91-92; the reason must be two digits, 00
    // included.
    if (!Digitos(Pos(linha, 25, 44)))
        Registrar(linha, numero, CodigoEstrutura, QStringLiteral("Código de Barras: ") + Pos(linha, 25, 44));
    if (!Digitos(Pos(linha, 91, 2)))
        Registrar(linha, numero, CodigoEstrutura, QStringLiteral("Motivo: ") + Pos(linha, 91, 2));
}

// ------------------------------------------------------------------------------ rejections

bool TArqReeenvioRejeitado::GravarRejeicoes()
{
    try {
        // Every rejection is written inside this transaction, which Confirmar commits only after
        // the last line.
        TTransacaoPropria transacao(Banco());
        for (qsizetype i = 0; i < Linhas.size(); ++i) {
            if (Interromper()) {
                m_rejeicoes = 0;
                return false; // the reasons recorded so far are rolled back
            }
            const QString &linha = Linhas[i];
            // A reason that is not a number gives 0 from toInt and, like 00, is skipped; the field
            // pass has already refused such lines.
            const int motivo = Pos(linha, 91, 2).toInt();
            if (Tipo(linha) != QLatin1Char('1') || motivo <= 0)
                continue;
            Contexto(linha);
            // The reason's digits stay in the content: a reason the program has no code for
            // still tells the user what the bank said.
            Registrar(linha, static_cast<int>(i + 1), CodigoMotivo(motivo),
                      QStringLiteral("Motivo: %1 Guia: %2").arg(Pos(linha, 91, 2), Pos(linha, 25, 44)));
            // Counted only after the finding was stored, so a thrown failure never counts its own
            // line.
            ++m_rejeicoes;
        }
        transacao.Confirmar();
        return true;
    } catch (const EErro &) {
        // Mensagem says why ("0396", "0144"); nothing of this file stays recorded.
        m_rejeicoes = 0;
        return false;
    }
}
