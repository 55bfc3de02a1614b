// torvcli protocolo importar: the bank's protocol receipt of a rescission guide file.
#include "unComandos.h"

#include "unConsultaGuias.h"
#include "unReciboProtocolo.h"
#include "unUtilitarios.h"

#include <QFileInfo>

namespace Comandos
{
namespace
{

namespace G = ConsultaGuias;

const QString kPrefixo = QStringLiteral("FE");
const char *const kUso = "Uso: torvcli protocolo importar RECIBO [--guias ARQUIVO_DE_GUIAS]\n";

int Uso()
{
    Erro() << kUso;
    return 2;
}

int RecusadoRecibo(const TReciboProtocolo &recibo)
{
    return Recusado(kPrefixo + recibo.Mensagem, recibo.Motivo);
}

// What the guide consultation shows of the file's guides.
int MostrarGuias(const QString &identificador)
{
    QList<TGuiaConsultada> guias;
    QString mensagem;
    if (!G::Consultar(G::TTipo::Informativas, identificador, false, guias, mensagem))
        return Recusado(kPrefixo + mensagem);
    if (guias.isEmpty()) {
        TTipoDialogo tipo = TTipoDialogo::Informacao;
        Saida() << TUtilitarios::TextoMensagem(kPrefixo + QStringLiteral("0087"), tipo) << '\n';
        return 0;
    }
    for (const TGuiaConsultada &g : std::as_const(guias))
        Saida() << "Guia: "
                << QStringList{G::FormatarInscricao(g.TipoInscricao, g.Inscricao), g.RazaoSocial,
                               G::FormatarValor(g.Valor), g.CodigoBarras}
                       .join(QLatin1Char('\t'))
                << '\n';
    return 0;
}

void MostrarProtocolo(const TReciboProtocolo &recibo)
{
    Saida() << "Arquivo: " << recibo.Identificador << '\n'
            << "Protocolo: " << recibo.Protocolo << '\n'
            << "Data do protocolo: " << G::FormatarData(recibo.DataProtocolo) << '\n';
}

int Importar(const QStringList &argumentos)
{
    QStringList args = argumentos;
    QString arquivoGuias;
    const qsizetype opcao = args.indexOf(QStringLiteral("--guias"));
    if (opcao >= 0) {
        if (opcao + 1 >= args.size())
            return Uso();
        arquivoGuias = QFileInfo(args.takeAt(opcao + 1)).absoluteFilePath();
        args.removeAt(opcao);
    }
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return Uso();
    TReciboProtocolo recibo;
    if (!recibo.Ler(QFileInfo(args[0]).absoluteFilePath()))
        return RecusadoRecibo(recibo);
    switch (recibo.Aplicar()) {
    case TReciboProtocolo::TSituacao::Recusado:
        return RecusadoRecibo(recibo);
    case TReciboProtocolo::TSituacao::Protocolado:
        MostrarProtocolo(recibo);
        return MostrarGuias(recibo.Identificador);
    case TReciboProtocolo::TSituacao::SemGuias:
        break;
    }
    // The guides are not stored: they come from the sealed guide file the receipt names, or the
    // one given.
    if (arquivoGuias.isEmpty())
        arquivoGuias = recibo.ArquivoGuias;
    if (arquivoGuias.isEmpty() || !QFileInfo(arquivoGuias).isFile())
        return Recusado(
            kPrefixo + QStringLiteral("0488"),
            QStringLiteral("o arquivo de guias não existe: \"%1\"; indique-o com --guias").arg(arquivoGuias));
    if (!recibo.ImportarGuias(arquivoGuias))
        return RecusadoRecibo(recibo);
    Saida() << "Guias importadas de: " << arquivoGuias << '\n';
    if (recibo.ProtocoloGravado)
        MostrarProtocolo(recibo);
    return MostrarGuias(recibo.Identificador);
}

const TRegistro registro({QStringLiteral("protocolo importar"),
                          QStringLiteral("RECIBO [--guias ARQUIVO]: grava o protocolo do recibo do banco e mostra as "
                                         "guias do arquivo"),
                          Importar});

} // namespace
} // namespace Comandos
