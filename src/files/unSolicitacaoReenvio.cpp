/*
 * Builds a resend request for guides. Each guide is checked and collected with Incluir, and then
 * Gerar loads the responsible party, picks the destination, assembles fixed-width lines, and
 * registers and seals them through RegistrarESelar. A guide's typeable line is held as fields
 * indexed from 0: the even ones are 11-digit groups and the odd ones single digits. The bar code
 * is the groups joined. Mensagem carries the outcome code throughout, and Identificador survives
 * only a successful Gerar.
 */
#include "unSolicitacaoReenvio.h"

#include "unDialogos.h"
#include "unEstabelecimento.h"
#include "unExcecoes.h"
#include "unPastas.h"
#include "unProtocolo.h"
#include "unResponsavel.h"
#include "unSelagem.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"

#include <QFileInfo>

using U = TUtilitarios;

namespace
{

const QString kErroBanco = QStringLiteral("0144");
const QString kRegistroInvalido = QStringLiteral("0377");

constexpr int kDigitosGrupo = 11;

bool CampoDeGrupo(int campo)
{
    return campo % 2 == 0;
}

// A number zero-padded to its field; false in *cabe when it does not fit.
QString CampoNumero(const QString &digitos, int largura, bool &cabe)
{
    // An over-long value is cut to its first largura characters and reported through cabe. Because
    // cabe is only ever cleared, one flag gathers a whole record.
    if (digitos.size() > largura)
        cabe = false;
    return digitos.rightJustified(largura, QLatin1Char('0'), true);
}

QString CampoNumero(qint64 numero, int largura, bool &cabe)
{
    if (numero < 0)
        cabe = false;
    return CampoNumero(QString::number(numero), largura, cabe);
}

QString CampoTexto(const QString &texto, int largura)
{
    return texto.leftJustified(largura, QLatin1Char(' '), true);
}

QString CampoData(TDateTime data)
{
    return U::FormatarDataOuZeros(QStringLiteral("ddMMyyyy"), false, data);
}

} // namespace

// ------------------------------------------------------------------------------ one guide

qint64 TGuiaReenvio::NumeroInscricao() const
{
    // Only the digits count, so punctuated and plain forms of an inscription give the same number.
    return U::TextoParaInteiroLongo(U::ExtrairDigitos(Inscricao));
}

QString TGuiaReenvio::LinhaDigitavel() const
{
    QStringList campos;
    // Each field is trimmed and the fields are joined by single spaces. Duplicates are compared in
    // this form, and ValidarLinhaDigitavel checks it.
    for (const QString &campo : Campos)
        campos << campo.trimmed();
    return campos.join(QLatin1Char(' '));
}

QString TGuiaReenvio::CodigoBarras() const
{
    QString codigo;
    // Only the even-indexed fields, the 11-digit groups, make the bar code.
    for (int campo = 0; campo < QuantidadeCampos; campo += 2)
        codigo += Campos[campo].trimmed();
    return codigo;
}

TGuiaReenvio::TCampos TGuiaReenvio::CamposDaLinha(const QString &linha)
{
    // Non-digits are dropped first, so spaces or dots in the typed line do not matter.
    const QString digitos = U::ExtrairDigitos(linha);
    TCampos campos;
    qsizetype inicio = 0;
    for (int campo = 0; campo < QuantidadeCampos; ++campo) {
        const qsizetype largura = CampoDeGrupo(campo) ? kDigitosGrupo : 1;
        // The last field takes whatever is left, so that a line too long is not read as a good one.
        campos[campo] = campo + 1 == QuantidadeCampos ? digitos.mid(inicio) : digitos.mid(inicio, largura);
        // The fields alternate between 11 and 1 digits. A short line leaves the trailing fields
        // empty, and Validar refuses that with "0241".
        inicio += largura;
    }
    return campos;
}

// ------------------------------------------------------------------------------ the request

TSolicitacaoReenvio::TSolicitacaoReenvio()
    : m_responsavel(std::make_unique<TResponsavel>()), m_protocolo(std::make_unique<TProtocolo>())
{
    TipoArquivo = TipoArquivoReenvio;
    Prefixo = QStringLiteral("SP");
}

TSolicitacaoReenvio::~TSolicitacaoReenvio() = default;

bool TSolicitacaoReenvio::Recusar(const QString &codigo, TCampoGuia campo)
{
    // Records the code and the field to point the user at, and returns false so that a check can
    // return it directly.
    Mensagem = codigo;
    CampoRecusado = campo;
    return false;
}

bool TSolicitacaoReenvio::Validar(const TGuiaReenvio &guia)
{
    Mensagem.clear();
    CampoRecusado = TCampoGuia::Nenhum;
    // The checks run in order and stop at the first failure, so Mensagem and CampoRecusado always
    // name a single problem.
    if (U::ExtrairDigitos(guia.Inscricao).isEmpty())
        return Recusar(QStringLiteral("0240"), TCampoGuia::Inscricao);
    if (guia.TipoInscricao != 1 && guia.TipoInscricao != 2)
        return Recusar(QStringLiteral("0239"), TCampoGuia::TipoInscricao);
    TEstabelecimento estabelecimento;
    estabelecimento.TipoInscricao = guia.TipoInscricao;
    estabelecimento.Inscricao = U::ExtrairDigitos(guia.Inscricao);
    if (!estabelecimento.ValidarInscricao()) {
        // The establishment's own code is padded to four digits, so "45" becomes "0045".
        return Recusar(estabelecimento.Mensagem.rightJustified(4, QLatin1Char('0')), TCampoGuia::Inscricao);
    }
    if (Datas::Vazia(guia.DataPagamento) || U::AvaliarData(guia.DataPagamento) != 0)
        return Recusar(QStringLiteral("0063"), TCampoGuia::DataPagamento);

    for (const QString &campo : guia.Campos)
        if (campo.trimmed().isEmpty())
            return Recusar(QStringLiteral("0241"), TCampoGuia::LinhaDigitavel);
    // Each field within its width: only then are the 48 digits the four blocks the check reads.
    bool nosCampos = true;
    for (int campo = 0; campo < TGuiaReenvio::QuantidadeCampos; ++campo) {
        const QString texto = guia.Campos[campo].trimmed();
        // Every field is checked even after one fails, because the flag only accumulates.
        nosCampos = nosCampos && U::SomenteNumeros(texto) && texto.size() <= (CampoDeGrupo(campo) ? kDigitosGrupo : 1);
    }
    if (!nosCampos || !U::ValidarLinhaDigitavel(guia.LinhaDigitavel()))
        return Recusar(QStringLiteral("0242"), TCampoGuia::LinhaDigitavel);

    const QString linha = guia.LinhaDigitavel();
    for (const TGuiaReenvio &listada : std::as_const(Guias))
        if (listada.LinhaDigitavel() == linha)
            return Recusar(QStringLiteral("0471"), TCampoGuia::LinhaDigitavel);
    // The registry keeps one entry per employer of a file: a second guide of the same employer
    // goes in another request.
    for (const TGuiaReenvio &listada : std::as_const(Guias))
        if (listada.TipoInscricao == guia.TipoInscricao && listada.NumeroInscricao() == guia.NumeroInscricao())
            return Recusar(QStringLiteral("0386"), TCampoGuia::Inscricao);
    return true;
}

bool TSolicitacaoReenvio::Incluir(const TGuiaReenvio &guia)
{
    if (!Validar(guia))
        return false;
    Guias.append(guia);
    return true;
}

QStringList TSolicitacaoReenvio::MontarLinhas(TDateTime data)
{
    Identificador.clear();
    bool cabe = true;
    const TResponsavel &r = *m_responsavel;
    // The header is "0", the date, "02FGTS", the responsible party's type (1 digit), inscription
    // (14 digits), name (21 characters) and "ICP". The identifier is generated from this much of
    // the header and then follows in 30 characters with sequence 000001.
    QString cabecalho = QStringLiteral("0") + CampoData(data) + QStringLiteral("02FGTS") +
                        CampoNumero(r.TipoInscricao, 1, cabe) + CampoNumero(U::ExtrairDigitos(r.Inscricao), 14, cabe) +
                        CampoTexto(r.RazaoSocial.trimmed(), 21) + QStringLiteral("ICP");
    Identificador = U::GerarIdentificacaoArquivo(cabecalho);
    QStringList linhas{cabecalho + CampoTexto(Identificador, 30) + QStringLiteral("000001")};

    for (const TGuiaReenvio &guia : std::as_const(Guias)) {
        // Detail lines are numbered after the header, so the first guide gets 2.
        const int sequencia = static_cast<int>(linhas.size()) + 1;
        linhas << QStringLiteral("1") + CampoNumero(guia.TipoInscricao, 1, cabe) +
                      CampoNumero(U::ExtrairDigitos(guia.Inscricao), 14, cabe) + CampoData(guia.DataPagamento) +
                      CampoTexto(guia.CodigoBarras(), 44) + CampoTexto(QString(), 16) + CampoNumero(sequencia, 6, cabe);
    }
    // The trailer is "9", the guide count in 8 digits, 75 blanks and its own sequence, one past
    // the last detail line. With 3 guides, that sequence is 5.
    linhas << QStringLiteral("9") + CampoNumero(Guias.size(), 8, cabe) + CampoTexto(QString(), 75) +
                  CampoNumero(linhas.size() + 1, 6, cabe);

    // cabe also turns false when any line's length differs from TamanhoLinha.
    for (const QString &linha : std::as_const(linhas))
        cabe = cabe && linha.size() == TamanhoLinha;
    if (!cabe) {
        Mensagem = kRegistroInvalido;
        Identificador.clear();
        // The empty list tells Gerar to stop, with Mensagem "0377".
        return {};
    }
    return linhas;
}

bool TSolicitacaoReenvio::Gerar()
{
    Mensagem.clear();
    Identificador.clear();
    // Linhas is emptied again on every way out, so the lines exist only during registration and
    // sealing.
    Linhas.clear();
    bool ok = false;
    try {
        if (Guias.isEmpty()) {
            Mensagem = QStringLiteral("0088");
        } else if (!m_responsavel->CarregarResponsavel()) {
            Mensagem = kErroBanco;
        } else if (const QString destino = EscolherDestino(); !destino.isEmpty()) {
            // The header date is the server's date without its time.
            Linhas = MontarLinhas(Datas::SoData(U::DataHoraServidor(true)));
            if (!Linhas.isEmpty()) {
                Mensagem = RegistrarESelar(
                    Banco(), destino, Identificador,
                    [&] {
                        // A registration failure that gives no code of its own is reported as
                        // "0144".
                        if (RegistrarProtocolo(Identificador, QFileInfo(destino).absoluteFilePath()))
                            return QString();
                        return Mensagem.isEmpty() ? kErroBanco : Mensagem;
                    },
                    [&](const QString &pasta, const QString &nomeEnvelope) {
                        // The lines are sealed as the NomeComponente() file, with the pairs of the
                        // resend type.
                        return SelarLinhas(pasta, nomeEnvelope, Linhas, NomeComponente(),
                                           ParesSolicitacao(TipoArquivoReenvio, *m_responsavel, Identificador));
                    });
                // An empty code means both registration and sealing succeeded; only then is
                // NomeArquivo set.
                ok = Mensagem.isEmpty();
                if (ok)
                    NomeArquivo = QFileInfo(destino).absoluteFilePath();
            }
        }
    } catch (const EErro &) {
        // An EErro raised anywhere above ends as "0144".
        Mensagem = kErroBanco;
        ok = false;
    }
    if (!ok)
        Identificador.clear();
    Linhas.clear();
    return ok;
}

bool TSolicitacaoReenvio::RegistrarProtocolo(const QString &identificador, const QString &nomeArquivo)
{
    TProtocolo &p = *m_protocolo;
    try {
        // The registry row and every employer row are written under one transaction object, which
        // is confirmed only after all of them succeed.
        TTransacaoPropria transacao(Banco());
        // The identifier is also the file's protocol code.
        if (!p.GravarGerado(identificador, TipoArquivoReenvio, nomeArquivo, identificador)) {
            Mensagem = p.Mensagem;
            return false;
        }
        for (const TGuiaReenvio &guia : std::as_const(Guias))
            if (!p.GravarEmpresa(identificador, {.TipoInscricao = guia.TipoInscricao,
                                                 .Inscricao = guia.NumeroInscricao(),
                                                 .CodigoBarras = U::ExtrairDigitos(guia.LinhaDigitavel()),
                                                 .DataRecolhimento = guia.DataPagamento})) {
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

QString TSolicitacaoReenvio::EscolherDestino() const
{
    // A preset Destino is used as given, without the dialog.
    if (!Destino.trimmed().isEmpty())
        return Destino;
    const QString pasta = Pastas::Caminho(QStringLiteral("Arquivos/Solicitacao de Reenvio"));
    // The default folder is created before the dialog opens in it.
    Pastas::CriarPasta(pasta);
    return Dialogos()
        .EscolherArquivoSalvar(QStringLiteral("Salvar arquivo de solicitação de reenvio"), pasta, NomeProposto(),
                               QStringLiteral("Arquivo de Solicitação de Reenvio (*.KDF)"))
        .trimmed();
}
