/*
 * Builds the balance-request file for a set of employment bonds. ListarSolicitaveis reads the
 * candidates in one query, and Gerar removes repeated bonds, groups the rest by employer through
 * Agrupar and passes them to GerarAgrupados. GerarAgrupados loads the responsible party, asks for
 * the destination and builds the lines with MontarLinhas. It then calls RegistrarESelar with two
 * callbacks: one registers the file, its employers and its bonds, the other seals the lines into
 * the envelope. Identificador, Linhas and the two counters are shared state that Gerar resets
 * first; Linhas is emptied again at the end whatever the outcome, and the counters are set only on
 * success.
 */
#include "unSolicitacaoSaldoRecisorio.h"

#include "unDialogos.h"
#include "unExcecoes.h"
#include "unPastas.h"
#include "unProtocolo.h"
#include "unResponsavel.h"
#include "unSelagem.h"
#include "unTexto1252.h"
#include "unTransacao.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using U = TUtilitarios;

namespace
{

// Codes left in Mensagem: a database failure, nothing to request, and a record with a field that
// did not fit.
const QString kErroBanco = QStringLiteral("0144");
const QString kNadaASolicitar = QStringLiteral("0088");
const QString kRegistroInvalido = QStringLiteral("0377");

// The bonds with rescission data of every employer of the register; the responsible party's own
// row has no bonds, so it never shows up.
const char *const kConsultaSolicitaveis =
    "SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, TRIM(E.NO_RAZAO_SOCIAL), V.NU_PIS, V.NU_CATEGORIA, "
    "V.DT_ADMISSAO_VINCULO, TRIM(T.NO_EMPREGADO), V.IC_ESTADO_MOVIMENTO "
    "FROM SFGTBG04_VINCULO_EMPREGATICIO V "
    "JOIN SFGTBG02_EMPRESA E ON E.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND E.NU_INSCRICAO = V.NU_INSCRICAO "
    "JOIN SFGTBG03_EMPREGADO T ON T.NU_PIS = V.NU_PIS "
    "JOIN SFGTBG06_INFORMACAO_RESCISAO R ON R.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA "
    "AND R.NU_INSCRICAO = V.NU_INSCRICAO AND R.NU_PIS = V.NU_PIS AND R.NU_CATEGORIA = V.NU_CATEGORIA "
    "AND R.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO "
    "ORDER BY 3, 1, 2, 7, 4, 6, 5";

// One 67-character record built field by field; a number that does not fit its field (or is
// negative) marks the record incomplete instead of shifting the fields after it.
class TLinha
{
public:
    // The record begins with its one-character type, so every record built here is that character
    // followed by its fields.
    explicit TLinha(char tipo) : m_texto(QLatin1Char(tipo)) {}

    TLinha &Numero(qint64 numero, int largura)
    {
        // The digits are cut to the field's width, so the fields after it keep their positions.
        // For example, Numero(42, 6) gives "000042", while Numero(1234567, 6) writes "123456" and
        // marks the record incomplete.
        const QString digitos = QString::number(numero);
        if (numero < 0 || digitos.size() > largura)
            m_completa = false;
        m_texto += digitos.rightJustified(largura, QLatin1Char('0'), true);
        return *this;
    }
    TLinha &Texto(const QString &texto, int largura)
    {
        // Longer text is cut to the width and marks the record incomplete; shorter text is padded
        // with blanks on the right.
        if (texto.size() > largura)
            m_completa = false;
        m_texto += texto.leftJustified(largura, QLatin1Char(' '), true);
        return *this;
    }
    TLinha &Brancos(int largura) { return Texto(QString(), largura); }
    TLinha &Data(TDateTime data) { return Texto(Datas::Formatar(data, QStringLiteral("ddMMyyyy")), 8); }

    // The text so far, without the sequence number; the header's identifier is computed from it
    // before the identifier field is added.
    const QString &Parcial() const { return m_texto; }
    bool Completa() const { return m_completa; }
    // The record closed with its sequence number (its line number in the file).
    QString Fechar(int sequencia)
    {
        // The sequence takes the record's last six positions; a line number above 999999 marks the
        // record incomplete.
        Numero(sequencia, 6);
        return m_texto;
    }

private:
    QString m_texto;
    bool m_completa = true;
};

} // namespace

TSolicitacaoSaldoRecisorio::TSolicitacaoSaldoRecisorio()
    : m_responsavel(std::make_unique<TResponsavel>()), m_protocolo(std::make_unique<TProtocolo>())
{
    // Type 7 and the "SS" prefix identify this file kind to the TArquivo base.
    TipoArquivo = TipoArquivoSolicitacao;
    Prefixo = QStringLiteral("SS");
}

TSolicitacaoSaldoRecisorio::~TSolicitacaoSaldoRecisorio() = default;

bool TSolicitacaoSaldoRecisorio::ListarSolicitaveis(QList<TItemSolicitacao> &itens)
{
    // Both outputs are cleared first, so a failure never leaves results from an earlier call.
    Mensagem.clear();
    itens.clear();
    try {
        const TResultadoPtr r = Banco().OpenQuery(QLatin1String(kConsultaSolicitaveis));
        // Each row of the query becomes one item, so the list is reserved to the result's size.
        itens.reserve(r->Quantidade());
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            itens.append({.TipoInscricao = static_cast<int>(r->Campo(0).AsInteger()),
                          .Inscricao = r->Campo(1).AsInteger(),
                          .RazaoSocial = r->Campo(2).AsString(),
                          .PIS = r->Campo(3).AsInteger(),
                          .Categoria = static_cast<int>(r->Campo(4).AsInteger()),
                          .Admissao = r->Campo(5).AsDateTime(),
                          .NomeEmpregado = r->Campo(6).AsString(),
                          .Estado = static_cast<int>(r->Campo(7).AsInteger())});
    } catch (const EErro &) {
        // Items read before the exception are dropped, so the caller gets either the whole list or
        // none.
        itens.clear();
        Mensagem = kErroBanco;
        return false;
    }
    // A query that succeeds but finds no bond still fails, with the nothing-to-request code.
    if (itens.isEmpty()) {
        Mensagem = kNadaASolicitar;
        return false;
    }
    return true;
}

QList<TItemSolicitacao> TSolicitacaoSaldoRecisorio::Agrupar(const QList<TItemSolicitacao> &itens)
{
    // Each employer's record is followed by all its bonds, and the registry keys its rows by
    // employer and by bond: an employer split in two, or a bond given twice, would break both.
    QList<QList<TItemSolicitacao>> grupos;
    // Maps each employer (type, inscription) to the position of its group, so groups keep the
    // order in which employers first appear. For example, A1, B1, A2, A1 gives A1, A2, B1.
    QHash<QPair<int, qint64>, qsizetype> indice;
    QSet<TChaveVinculo> vistos;
    for (const TItemSolicitacao &item : itens) {
        // A bond is identified by its full key (type, inscription, PIS, category, admission); only
        // its first occurrence is kept.
        if (vistos.contains(item.Chave()))
            continue;
        vistos.insert(item.Chave());
        const QPair<int, qint64> empresa{item.TipoInscricao, item.Inscricao};
        auto grupo = indice.constFind(empresa);
        if (grupo == indice.constEnd()) {
            // The new group's position is the group count before emplaceBack adds it.
            grupo = indice.insert(empresa, grupos.size());
            grupos.emplaceBack();
        }
        grupos[*grupo].append(item);
    }
    QList<TItemSolicitacao> agrupados;
    // Each distinct bond goes out exactly once, so the number of keys seen is the final size.
    agrupados.reserve(vistos.size());
    for (const QList<TItemSolicitacao> &grupo : std::as_const(grupos))
        agrupados += grupo;
    return agrupados;
}

QStringList TSolicitacaoSaldoRecisorio::MontarLinhas(const QList<TItemSolicitacao> &itens, TDateTime data)
{
    // Cleared first so that a refused build leaves no identifier behind.
    Identificador.clear();
    QStringList linhas;
    bool completas = true;
    // Closes each record with its 1-based line number (the current line count plus one) and
    // requires 67 characters. One bad record makes completas false for good, but the remaining
    // lines are still built.
    const auto acrescentar = [&linhas, &completas](TLinha &linha) {
        const QString texto = linha.Fechar(static_cast<int>(linhas.size()) + 1);
        completas = completas && linha.Completa() && texto.size() == TamanhoLinha;
        linhas << texto;
    };

    const TResponsavel &r = *m_responsavel;
    TLinha cabecalho('0');
    cabecalho.Numero(r.TipoInscricao, 1)
        .Texto(U::ExtrairDigitos(r.Inscricao), 14)
        .Data(data)
        .Texto(QStringLiteral("ICP"), 3)
        .Brancos(3)
        .Texto(QStringLiteral("1"), 1);
    // The identifier is computed from the header's 31 positions so far (1 type, 1, 14, 8, 3, 3,
    // 1), then written into 30 positions; with the six-digit sequence this gives 67 characters.
    Identificador = U::GerarIdentificacaoArquivo(cabecalho.Parcial());
    cabecalho.Texto(Identificador, 30);
    acrescentar(cabecalho);

    int empresas = 0;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const TItemSolicitacao &item = itens[i];
        // An employer record is written whenever the employer differs from the previous item, so
        // ungrouped input would give the same employer two records. Each one is counted for the
        // trailer.
        if (i == 0 || !item.MesmaEmpresa(itens[i - 1])) {
            TLinha empresa('1');
            empresa.Numero(item.TipoInscricao, 1)
                .Numero(item.Inscricao, 14)
                .Brancos(10)
                .Texto(QStringLiteral("1"), 1)
                .Brancos(34);
            acrescentar(empresa);
            ++empresas;
        }
        TLinha vinculo('2');
        vinculo.Numero(item.TipoInscricao, 1)
            .Numero(item.Inscricao, 14)
            .Numero(item.PIS, 11)
            .Numero(item.Categoria, 2)
            .Data(item.Admissao)
            .Brancos(24);
        acrescentar(vinculo);
    }
    TLinha trailer('9');
    // The trailer carries the count of employer records in six digits.
    trailer.Numero(empresas, 6).Brancos(54);
    acrescentar(trailer);

    // One bad field discards the whole file, not just its line.
    if (!completas) {
        Mensagem = kRegistroInvalido;
        Identificador.clear();
        return {};
    }
    return linhas;
}

bool TSolicitacaoSaldoRecisorio::Gerar(const QList<TItemSolicitacao> &itens)
{
    // Every output is reset so a failed run reports nothing from the previous one.
    Mensagem.clear();
    Identificador.clear();
    Linhas.clear();
    QuantidadeEmpresas = 0;
    QuantidadeVinculos = 0;
    bool ok = false;
    try {
        ok = GerarAgrupados(Agrupar(itens));
    } catch (const EErro &) {
        // A code already set by the failing step is kept; only an unexplained exception becomes
        // the database code.
        if (Mensagem.isEmpty())
            Mensagem = kErroBanco;
        ok = false;
    }
    if (!ok) {
        Identificador.clear();
        QuantidadeEmpresas = 0;
        QuantidadeVinculos = 0;
    }
    // The lines are dropped in every case; only the sealed file keeps them.
    Linhas.clear();
    return ok;
}

bool TSolicitacaoSaldoRecisorio::GerarAgrupados(const QList<TItemSolicitacao> &itens)
{
    if (itens.isEmpty()) {
        Mensagem = kNadaASolicitar;
        return false;
    }
    // The header needs the responsible party, so it is loaded before anything is written.
    if (!m_responsavel->CarregarResponsavel()) {
        Mensagem = kErroBanco;
        return false;
    }
    // An empty choice means the user gave up: false with Mensagem left empty.
    const QString destino = EscolherDestino();
    if (destino.isEmpty())
        return false;

    // The generation date is the server's date with the time removed.
    Linhas = MontarLinhas(itens, Datas::SoData(U::DataHoraServidor(true)));
    if (Linhas.isEmpty())
        return false;

    // All or nothing: neither a registered request without its file nor a file the registry does
    // not know.
    const QString codigo = RegistrarESelar(
        Banco(), destino, Identificador,
        [&] {
            // Returns an empty code on success; otherwise it returns the registry's code, or the
            // database code when that code is empty.
            if (RegistrarProtocolo(Identificador, QFileInfo(destino).absoluteFilePath(), itens))
                return QString();
            return Mensagem.isEmpty() ? kErroBanco : Mensagem;
        },
        [&](const QString &pasta, const QString &nomeEnvelope) {
            // The envelope's code, or empty when sealing succeeded.
            return GerarEnvelope(pasta, nomeEnvelope, Identificador, Linhas, NomeComponente()) ? QString() : Mensagem;
        });
    if (!codigo.isEmpty()) {
        Mensagem = codigo;
        return false;
    }
    NomeArquivo = QFileInfo(destino).absoluteFilePath();
    // Employers are counted exactly as MontarLinhas writes their records: once per change of
    // employer.
    for (qsizetype i = 0; i < itens.size(); ++i)
        if (i == 0 || !itens[i].MesmaEmpresa(itens[i - 1]))
            ++QuantidadeEmpresas;
    QuantidadeVinculos = static_cast<int>(itens.size());
    return true;
}

bool TSolicitacaoSaldoRecisorio::RegistrarProtocolo(const QString &protocolo, const QString &nomeArquivo,
                                                    const QList<TItemSolicitacao> &itens)
{
    TProtocolo &p = *m_protocolo;
    try {
        // Every return before Confirmar leaves the transaction unconfirmed, so this method never
        // confirms a partial registration.
        TTransacaoPropria transacao(Banco());
        if (!p.GravarGerado(protocolo, TipoArquivoSolicitacao, nomeArquivo)) {
            Mensagem = p.Mensagem;
            return false;
        }
        QList<TEnvioTrabalhador> trabalhadores;
        trabalhadores.reserve(itens.size());
        for (qsizetype i = 0; i < itens.size(); ++i) {
            const TItemSolicitacao &item = itens[i];
            // The employer row is written once, on its first bond. Its bonds are collected and
            // written together in one call after the loop.
            if ((i == 0 || !item.MesmaEmpresa(itens[i - 1])) &&
                !p.GravarEmpresa(protocolo, {.TipoInscricao = item.TipoInscricao,
                                             .Inscricao = item.Inscricao,
                                             .RazaoSocial = item.RazaoSocial})) {
                Mensagem = p.Mensagem;
                return false;
            }
            trabalhadores.append({.TipoInscricao = item.TipoInscricao,
                                  .Inscricao = item.Inscricao,
                                  .PIS = item.PIS,
                                  .Categoria = item.Categoria,
                                  .Admissao = item.Admissao,
                                  .NomeEmpregado = item.NomeEmpregado});
        }
        if (!trabalhadores.isEmpty() && !p.GravarTrabalhadores(protocolo, trabalhadores)) {
            Mensagem = p.Mensagem;
            return false;
        }
        transacao.Confirmar();
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
    return true;
}

bool TSolicitacaoSaldoRecisorio::GerarEnvelope(const QString &pasta, const QString &nomeArquivo,
                                               const QString &protocolo, const QStringList &linhas,
                                               const QString &nomeConteudo)
{
    // SelarLinhas returns an empty code on success; the pairs carry type 7, the responsible party
    // and the identifier.
    Mensagem = SelarLinhas(pasta, nomeArquivo, linhas, nomeConteudo,
                           ParesSolicitacao(TipoArquivoSolicitacao, *m_responsavel, protocolo));
    return Mensagem.isEmpty();
}

QString TSolicitacaoSaldoRecisorio::EscolherDestino() const
{
    // A Destino of blanks only counts as unset; a non-blank Destino is returned as given.
    if (!Destino.trimmed().isEmpty())
        return Destino;
    const QString pasta = Pastas::Caminho(QStringLiteral("Arquivos/Solicitacao de Saldo"));
    // The default folder is created before the dialog opens in it.
    Pastas::CriarPasta(pasta);
    return Dialogos()
        .EscolherArquivoSalvar(QStringLiteral("Salvar arquivo de solicitação de saldo rescisório"), pasta,
                               NomeProposto(), QStringLiteral("Arquivo de Solicitação de Saldo Rescisório (*.KDF)"))
        .trimmed();
}
