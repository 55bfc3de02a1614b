// torvcli saldos solicitar: the balance request file of every requestable bond, or of the bonds
// of the given employers, written and sealed.
#include "unComandos.h"

#include "unSolicitacaoSaldoRecisorio.h"
#include "unUtilitarios.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace Comandos
{
namespace
{

using U = TUtilitarios;

const char *const Uso = "Uso: torvcli saldos solicitar --saida ARQUIVO [--empresa INSCRICAO]...\n";

struct TOpcoes {
    QString saida;
    QList<qint64> empresas; // inscriptions as numbers, in the order given
};

// --saida once, --empresa any number of times, each with its value; nothing else.
bool LerOpcoes(const QStringList &argumentos, TOpcoes &opcoes)
{
    for (qsizetype i = 0; i < argumentos.size(); i += 2) {
        if (i + 1 >= argumentos.size() || argumentos[i + 1].trimmed().isEmpty())
            return false;
        const QString &opcao = argumentos[i];
        const QString &valor = argumentos[i + 1];
        if (opcao == QLatin1String("--saida") && opcoes.saida.isEmpty()) {
            opcoes.saida = valor;
        } else if (opcao == QLatin1String("--empresa")) {
            const QString digitos = U::ExtrairDigitos(valor);
            // Only the separators of a formatted inscription may go with its digits.
            if (digitos.isEmpty() || digitos.size() > 14 ||
                valor.contains(QRegularExpression(QStringLiteral("[^0-9./ -]"))))
                return false;
            opcoes.empresas << digitos.toLongLong();
        } else {
            return false;
        }
    }
    return !opcoes.saida.trimmed().isEmpty();
}

int Solicitar(const QStringList &argumentos)
{
    TOpcoes opcoes;
    if (!LerOpcoes(argumentos, opcoes)) {
        Erro() << Uso;
        return 2;
    }
    TSolicitacaoSaldoRecisorio solicitacao;
    QList<TItemSolicitacao> itens;
    if (!solicitacao.ListarSolicitaveis(itens))
        return Recusado(QStringLiteral("SS") + solicitacao.Mensagem);
    if (!opcoes.empresas.isEmpty()) {
        const QSet<qint64> pedidas(opcoes.empresas.cbegin(), opcoes.empresas.cend());
        QSet<qint64> encontradas;
        QList<TItemSolicitacao> escolhidos;
        for (const TItemSolicitacao &item : std::as_const(itens))
            if (pedidas.contains(item.Inscricao)) {
                escolhidos << item;
                encontradas.insert(item.Inscricao);
            }
        // An employer asked for by name must be in the file: a request without it is not what was asked.
        QStringList ausentes;
        for (const qint64 inscricao : std::as_const(opcoes.empresas))
            if (!encontradas.contains(inscricao))
                ausentes << QString::number(inscricao);
        if (!ausentes.isEmpty())
            return Recusado(QStringLiteral("SS0088"),
                          QStringLiteral("sem vínculos a solicitar: ") + ausentes.join(QStringLiteral(", ")));
        itens = escolhidos;
    }
    solicitacao.Destino = QFileInfo(opcoes.saida).absoluteFilePath();
    if (!solicitacao.Gerar(itens))
        return Recusado(QStringLiteral("SS") + solicitacao.Mensagem);
    Saida() << "Arquivo " << solicitacao.Identificador << " gravado em " << solicitacao.NomeArquivo << '\n'
            << "Empresas: " << solicitacao.QuantidadeEmpresas << "\tVínculos: " << solicitacao.QuantidadeVinculos
            << '\n';
    return 0;
}

const TRegistro registroSolicitar(
    {QStringLiteral("saldos solicitar"),
     QStringLiteral("--saida ARQUIVO [--empresa INSCRICAO]... grava o arquivo selado de solicitação de saldo "
                    "rescisório de todos os vínculos, ou só dos das empresas indicadas"),
     Solicitar});

} // namespace
} // namespace Comandos
