#include "unCopiaSeguranca.h"

#include "unArquivoZip.h"
#include "unNegocio.h"
#include "unPastas.h"
#include "unSistema.h"
#include "unTBackup.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QFile>

namespace CopiaSeguranca
{
namespace
{

TResultado Falha(const QString &codigo, const QString &motivo = QString())
{
    TResultado resultado;
    resultado.Codigo = codigo;
    resultado.Motivo = motivo;
    return resultado;
}

void Avisar(const TEtapa &etapa, const QString &texto)
{
    if (etapa)
        etapa(texto);
}

QString PastaTrabalho()
{
    const QString pasta = Pastas::Caminho(QStringLiteral("TEMP"));
    return QDir().mkpath(pasta) ? pasta : QString();
}

QStringList ArquivosDaPasta(const QString &pasta)
{
    QStringList arquivos;
    const QDir dir(pasta);
    arquivos << dir.filePath(TBackup::NomeArquivoVersao());
    for (const QString &tabela : TBackup::TodasTabelas())
        arquivos << dir.filePath(tabela + QStringLiteral(".txt"));
    return arquivos;
}

// Removes the table files from TEMP however the operation ends, and whatever else the restore
// extracted there.
struct TLimpezaPasta {
    QString pasta;
    QStringList extraidos{};
    ~TLimpezaPasta()
    {
        if (pasta.isEmpty())
            return;
        TBackup().ApagarArquivos(pasta);
        for (const QString &nome : std::as_const(extraidos))
            QFile::remove(QDir(pasta).filePath(nome));
    }
};

} // namespace

QString PastaBackup()
{
    const QString pasta = Pastas::Caminho(QStringLiteral("Backup"));
    return QDir().mkpath(pasta) ? pasta : QString();
}

QString NomePadrao()
{
    const QString pasta = PastaBackup();
    const QString momento = Datas::Formatar(TUtilitarios::DataHoraServidor(true), QStringLiteral("yyyyMMddhhmm"));
    return QDir(pasta.isEmpty() ? Pastas::Programa() : pasta)
        .filePath(QStringLiteral("TORV_db_") + momento + QStringLiteral(".zip"));
}

TResultado FazerBackup(const QString &arquivo, const TEtapa &etapa)
{
    if (PastaBackup().isEmpty())
        return Falha(QStringLiteral("0137"));
    const QString pasta = PastaTrabalho();
    if (pasta.isEmpty())
        return Falha(QStringLiteral("0227"));
    TLimpezaPasta limpeza{pasta};
    Avisar(etapa, QStringLiteral("Aguarde geração do Backup!"));
    TBackup backup;
    backup.ApagarArquivos(pasta);
    try {
        backup.ExportarTabelas(pasta);
    } catch (const std::exception &erro) {
        return Falha(QStringLiteral("0107"), QString::fromUtf8(erro.what()));
    }
    Avisar(etapa, QStringLiteral("Aguarde compactação do Backup!"));
    const QString erro = ArquivoZip::Compactar(arquivo, ArquivosDaPasta(pasta), QString::fromLatin1(SenhaArquivo));
    if (!erro.isEmpty())
        return Falha(QStringLiteral("0252"), erro);
    TResultado resultado;
    resultado.ok = true;
    return resultado;
}

TModoRestauracao ModoDoArquivo(const QString &arquivo)
{
    // One short line: an entry beyond a few kilobytes is not a version, and is not read.
    QByteArray versao;
    ArquivoZip::LerEntrada(arquivo, QString::fromLatin1(SenhaArquivo), TBackup::NomeArquivoVersao(), versao,
                           ArquivoZip::TLimites{4096, 4096});
    return versao.startsWith("1.3.3") ? TModoRestauracao::Versao133 : TModoRestauracao::Atual;
}

TResultado RestaurarBackup(const QString &arquivo, TModoRestauracao modo,
                           const std::function<bool()> &validarOutraVersao, const TEtapa &etapa)
{
    if (!QFile::exists(arquivo))
        return Falha(QStringLiteral("0251"));
    const QString pasta = PastaTrabalho();
    if (pasta.isEmpty())
        return Falha(QStringLiteral("0227"));
    TLimpezaPasta limpeza{pasta};
    Avisar(etapa, QStringLiteral("Aguarde validação do Backup!"));
    TBackup backup;
    backup.ApagarArquivos(pasta);
    const QString erroZip = ArquivoZip::Extrair(arquivo, QString::fromLatin1(SenhaArquivo), pasta, &limpeza.extraidos);
    if (!erroZip.isEmpty())
        return Falha(QStringLiteral("0252"), erroZip);

    Avisar(etapa, QStringLiteral("Aguarde restauração do Backup!"));
    bool importado = false;
    if (modo == TModoRestauracao::Atual) {
        if (!backup.LerVersao(pasta, 0))
            backup.ValidarAposRestaurar = validarOutraVersao && validarOutraVersao();
        importado = backup.ImportarTabelas(pasta);
    } else {
        if (!backup.LerVersao(pasta, 1))
            return Falha(QStringLiteral("0104"), QStringLiteral("A cópia de segurança não é da versão 1.3.3."));
        backup.Tabelas = TBackup::TabelasVersaoAntiga();
        importado = backup.ImportarVersaoAntiga(pasta);
    }
    if (!importado)
        return Falha(backup.EstruturaAlterada ? QStringLiteral("0479") : QStringLiteral("0104"), backup.Erro);

    Avisar(etapa, QStringLiteral("Preparando visualização da tela!"));
    TResultado resultado;
    resultado.ok = true;
    // The data is restored; a failure to show it again is told, not taken for a failed restore.
    try {
        // A copy from an older program may hold bonds without a movement state.
        Sistema::RepararEstadosMovimento(*BancoDados());
        CarregarDataEdital();
        RecarregarDiasUteis();
        RecarregarArvore(0);
    } catch (const std::exception &erro) {
        resultado.Motivo = QStringLiteral("Os dados foram restaurados, mas a tela não pôde ser atualizada: ") +
                           QString::fromUtf8(erro.what());
    }
    resultado.Inconsistente = backup.Inconsistente;
    return resultado;
}

} // namespace CopiaSeguranca
