// torvcli saldos carregar: loads the bank's balance file as the window does, prints each finding
// with its line and code, or what was stored, and lists the accounts held back for bonds already
// in a collection. Those are not stored here: confirming them is the window's.
#include "unComandos.h"

#include "unArqCargaSaldo.h"
#include "unInconsistencia.h"
#include "unUtilitarios.h"


namespace Comandos
{
namespace
{

using U = TUtilitarios;

const char *const kUso = "Uso: torvcli saldos carregar ARQUIVO\n";

void ListarRetidas(const QList<TContaCarga> &retidas)
{
    if (retidas.isEmpty())
        return;
    Saida() << "Contas não gravadas: vínculos em recolhimento (participando, fechados ou processados); confirme-as "
               "na janela.\n";
    for (const TContaCarga &c : retidas) {
        Saida() << c.Chave.TipoInscricao << ' ' << QStringLiteral("%1").arg(c.Chave.Inscricao, 14, 10, QLatin1Char('0'))
                << '\t' << QStringLiteral("%1").arg(c.Chave.PIS, 11, 10, QLatin1Char('0')) << '\t'
                << Datas::Formatar(c.Chave.DataAdmissao, QStringLiteral("dd/MM/yyyy")) << '\t'
                << QStringLiteral("%1").arg(c.Chave.Categoria, 2, 10, QLatin1Char('0')) << '\t' << c.Nome << '\t'
                << U::FormatarMoeda(static_cast<double>(c.SaldoCentavos) / 100.0) << "\testado " << c.EstadoVinculo
                << '\n';
    }
}

int Carregar(const QStringList &argumentos)
{
    int saida = 0;
    const QString arquivo = ArquivoUnico(argumentos, kUso, saida);
    if (arquivo.isEmpty())
        return saida;
    TCargaSaldo carga;
    carga.Arquivo = arquivo;
    const bool ok = ExecutarTarefa(carga, {QStringLiteral("Acessando Zevnet"), QStringLiteral("Validando Informações"),
                                                   QStringLiteral("Incluindo informações na base")});

    const int achados = ListarAchados(TArqCargaSaldo::TipoArquivoSaldo);
    Saida() << "Contas gravadas: " << carga.ContasGravadas << "\tVínculos atualizados: " << carga.VinculosAtualizados
            << "\tContas retidas: " << carga.ContasRetidas.size() << '\n';
    ListarRetidas(carga.ContasRetidas);
    if (ok)
        return 0;
    if (!carga.Mensagem.isEmpty())
        Recusado(carga.Mensagem);
    if (achados > 0)
        Erro() << achados << " inconsistência(s) no arquivo.\n";
    return 1;
}

const TRegistro
    registro({QStringLiteral("saldos carregar"),
              QStringLiteral("ARQUIVO: carrega o arquivo de saldo rescisório devolvido pela NOLVA; lista "
                             "as inconsistências com a linha e o código, ou as contas gravadas, e as contas "
                             "de vínculos em recolhimento, que só a janela grava"),
              Carregar});

} // namespace
} // namespace Comandos
