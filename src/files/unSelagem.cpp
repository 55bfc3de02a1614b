/*
 * Keeps the installed sealing in a module-level pointer and builds on it the steps for writing a
 * sealed file. Content is written in a hidden work folder, sealed there and then moved to its name
 * in one replacement. RegistrarESelar orders registration, sealing, commit and rename. A failure
 * at any step removes the provisional file, and a failure after the commit also removes the
 * registry rows.
 */
#include "unSelagem.h"

#include "unProtocolo.h"
#include "unResponsavel.h"
#include "unTexto1252.h"
#include "unTransacao.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
TSelagem *g_selagem = nullptr;
} // namespace

TSelagem *Selagem()
{
    return g_selagem;
}

void InstalarSelagem(TSelagem *selagem)
{
    g_selagem = selagem;
}

bool ArquivoEnvelope(const QString &caminho)
{
    QFile arquivo(caminho);
    // A file that cannot be opened, or that is shorter than four bytes, counts as no envelope.
    return arquivo.open(QIODevice::ReadOnly) && arquivo.read(4) == QByteArray("PK\x03\x04", 4);
}

TParesSelo ParesSolicitacao(int tipoArquivo, const TResponsavel &responsavel, const QString &identificador)
{
    return {
        {QStringLiteral("tparquivo"), QString::number(tipoArquivo)},
        {QStringLiteral("tpresponsavel"), QString::number(responsavel.TipoInscricao)},
        {QStringLiteral("inscresponsavel"), responsavel.Inscricao},
        {QStringLiteral("nomeresponsavel"), responsavel.RazaoSocial},
        {QStringLiteral("nra"), identificador},
    };
}

TPastaSelagem::TPastaSelagem(const QString &destino)
    : m_pasta(QFileInfo(destino).absoluteDir().filePath(QLatin1Char('.') + QFileInfo(destino).fileName() +
                                                        QStringLiteral("-XXXXXX")))
{
}

bool TPastaSelagem::Entregar(const QString &nome, const QString &destino) const
{
    return TUtilitarios::SubstituirArquivo(QDir(Caminho()).filePath(nome), destino);
}

QString SelarLinhas(const QString &pasta, const QString &nomeEnvelope, const QStringList &linhas,
                    const QString &nomeConteudo, const TParesSelo &pares)
{
    TSelagem *selagem = Selagem();
    if (!selagem)
        return QStringLiteral("1147");
    const QString destino = QDir(pasta).filePath(nomeEnvelope);
    const TPastaSelagem trabalho(destino);
    if (!trabalho.Valida() || !Texto1252::GravarLinhas(QDir(trabalho.Caminho()).filePath(nomeConteudo), linhas))
        return QStringLiteral("0489");
    // The sealing's own code is passed on when it gives one, and "0491" otherwise.
    if (!selagem->Selar(trabalho.Caminho(), nomeEnvelope, pares, {nomeConteudo}))
        return selagem->UltimoCodigo().isEmpty() ? QStringLiteral("0491") : selagem->UltimoCodigo();
    // On return, the work folder goes out of scope together with anything still in it.
    return trabalho.Entregar(nomeEnvelope, destino) ? QString() : QStringLiteral("0491");
}

QString RegistrarESelar(TDBUtils &banco, const QString &destino, const QString &identificador,
                        const std::function<QString()> &registrar,
                        const std::function<QString(const QString &pasta, const QString &nomeEnvelope)> &selar)
{
    const QFileInfo alvo(destino);
    const QString pasta = alvo.absolutePath();
    // The sealed file is first written beside the destination as its name plus ".parcial", for
    // example GUIA.KDF.parcial.
    const QString provisorio = alvo.fileName() + QStringLiteral(".parcial");
    const QString caminhoProvisorio = QDir(pasta).filePath(provisorio);
    {
        TTransacao transacao(banco);
        if (const QString codigo = registrar(); !codigo.isEmpty())
            return codigo;
        if (const QString codigo = selar(pasta, provisorio); !codigo.isEmpty()) {
            QFile::remove(caminhoProvisorio);
            return codigo;
        }
        try {
            // If the commit throws, the provisional file is removed before the exception goes on,
            // so no sealed file outlives rows that were not kept.
            transacao.Confirmar();
        } catch (...) {
            QFile::remove(caminhoProvisorio);
            throw;
        }
    }
    // After the commit, the rows can no longer be rolled back, so a failed rename is undone by
    // ExcluirTudo on the identifier.
    if (!TUtilitarios::SubstituirArquivo(caminhoProvisorio, alvo.absoluteFilePath())) {
        QFile::remove(caminhoProvisorio);
        TProtocolo protocolo;
        protocolo.Identificador = identificador;
        protocolo.ExcluirTudo();
        return QStringLiteral("0491");
    }
    return QString();
}
