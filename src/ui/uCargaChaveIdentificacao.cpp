#include "uCargaChaveIdentificacao.h"

#include "uDialogoArquivo.h"
#include "uProgImporta.h"
#include "uResultadoCarga.h"
#include "unArqOcorrenciaChaveIdentificacao.h"
#include "unInconsistencia.h"
#include "unPastas.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QFileInfo>

using U = TUtilitarios;

namespace
{

QString TextoGravado(const TCargaChaveIdentificacao &carga)
{
    return QStringLiteral("Arquivo de ocorrência chave identificação importado com sucesso: %1 chave(s) de "
                          "identificação gravada(s) para %2 trabalhador(es) em %3 guia(s) de empresa.")
        .arg(carga.Chaves)
        .arg(carga.Trabalhadores)
        .arg(carga.Empresas);
}

void InformarResultado(QWidget *pai, const TfrmProgImporta &progresso, const TCargaChaveIdentificacao &carga)
{
    if (progresso.ErroInesperado())
        return;
    if (progresso.Sucesso()) {
        Dialogos().Mostrar(TextoGravado(carga), TTipoDialogo::Informacao, 0, Botao::Ok);
        return;
    }
    if (progresso.Cancelado() || carga.Mensagem.isEmpty())
        return;
    if (InformarMensagemInexistente(carga.Mensagem))
        return;
    // A statement the database refused is no fault of the file.
    if (carga.MensagemArquivo == QLatin1String("0144")) {
        U::MostrarMensagem(QStringLiteral("990144"), TTipoDialogo::Erro);
        return;
    }
    U::MostrarMensagem(QStringLiteral("990385"), TTipoDialogo::Erro);
    if (carga.Achados > 0)
        OferecerRelatorioInconsistencias(pai, QStringLiteral("CT") + carga.Mensagem,
                                         TInconsistencia::ArquivoOcorrencias);
}

} // namespace

QString EscolherArquivoChaveIdentificacao(QWidget *pai)
{
    const QString pasta = Pastas::Caminho(QStringLiteral("Arquivos/Arquivo de Ocorrencia"));
    // The working folders are made at start-up; a folder removed since is made again.
    QDir().mkpath(pasta);
    TDialogoArquivo dialogo(
        pai, QStringLiteral("Selecione o arquivo de ocorrência chave identificação para importação"), pasta,
        QStringLiteral("Arquivo de Ocorrência Chave Identificação (*.KD *.kd)"), QStringLiteral("*.KD"),
        [](const QString &arquivo) {
            return QFileInfo(arquivo).isFile()
                       ? QString()
                       : QStringLiteral("O arquivo \"%1\" não existe.").arg(QDir::toNativeSeparators(arquivo));
        });
    dialogo.setObjectName(QStringLiteral("dlgArquivoChaveIdentificacao"));
    return dialogo.Escolher();
}

bool CarregarChaveIdentificacao(QWidget *pai, const std::function<QString(QWidget *)> &escolher)
{
    const QString arquivo = escolher ? escolher(pai) : EscolherArquivoChaveIdentificacao(pai);
    if (arquivo.trimmed().isEmpty())
        return false;
    TCargaChaveIdentificacao carga;
    carga.Arquivo = arquivo;
    TfrmProgImporta progresso(pai);
    progresso.Preparar(3, QStringLiteral("Importação de Arquivo Chave Identificação"),
                       {QStringLiteral("Validando arquivo"), QStringLiteral("Validando Informações"),
                        QStringLiteral("Incluindo informações na base")});
    progresso.Executar(carga);
    InformarResultado(pai, progresso, carga);
    return progresso.Sucesso();
}
