// torvcli memoria: the printed calculation memo of the collection, of one employer or of one bond,
// with the amounts of the same calculation as torvcli calcular.
#include "unComandos.h"

#include "unCalculoRegistro.h"
#include "unDesenhoRelatorio.h"
#include "unRelatorioMemoriaCalculo.h"
#include "unUtilitarios.h"

#include <QFileInfo>

namespace Comandos
{
namespace
{

using U = TUtilitarios;

const char *const kUso = "Uso: torvcli memoria --pdf SAIDA.pdf [--empresa INSCRICAO [--pis PIS [--admissao "
                         "DD/MM/AAAA]]]\n";

struct TOpcoes {
    QString pdf;
    TFiltroCalculo filtro{0, 0, DataVazia, true};
};

bool LerNumero(const QString &texto, int digitos, qint64 &numero)
{
    const QString numeros = U::ExtrairDigitos(texto);
    if (numeros.isEmpty() || numeros.size() > digitos)
        return false;
    numero = numeros.toLongLong();
    return numero > 0;
}

bool LerOpcoes(const QStringList &argumentos, TOpcoes &opcoes)
{
    QString admissao;
    bool comPis = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString &a = argumentos[i];
        if (i + 1 >= argumentos.size())
            return false;
        const QString &valor = argumentos[++i];
        if (a == QLatin1String("--pdf") && opcoes.pdf.isEmpty())
            opcoes.pdf = valor;
        else if (a == QLatin1String("--empresa") && opcoes.filtro.Inscricao == 0) {
            if (!LerNumero(valor, 14, opcoes.filtro.Inscricao))
                return false;
        } else if (a == QLatin1String("--pis") && !comPis) {
            if (!LerNumero(valor, 11, opcoes.filtro.PIS))
                return false;
            comPis = true;
        } else if (a == QLatin1String("--admissao") && admissao.isEmpty())
            admissao = valor;
        else
            return false;
    }
    if (!admissao.isEmpty()) {
        opcoes.filtro.Admissao = U::TextoParaData(admissao, false);
        if (opcoes.filtro.Admissao == DataInvalida || Datas::Vazia(opcoes.filtro.Admissao))
            return false;
    }
    // Each narrowing needs the one before it.
    return !opcoes.pdf.isEmpty() && (opcoes.filtro.PIS == 0 || opcoes.filtro.Inscricao > 0) &&
           (Datas::Vazia(opcoes.filtro.Admissao) || opcoes.filtro.PIS > 0);
}

int Memoria(const QStringList &argumentos)
{
    TOpcoes opcoes;
    if (!LerOpcoes(argumentos, opcoes)) {
        Erro() << kUso;
        return 2;
    }
    const TCalculoRegistro registro = TCalculoRegistro::Calcular(opcoes.filtro);
    if (Datas::Vazia(registro.DataPagamento))
        return Recusado(QStringLiteral("FE0062"));
    if (registro.Vinculos.isEmpty())
        return Recusado(QStringLiteral("FE0108"));
    const TRelatorio relatorio = RelatorioMemoriaCalculo(registro, opcoes.filtro);
    const QString arquivo = QFileInfo(opcoes.pdf).absoluteFilePath();
    if (!GravarPdf(relatorio, arquivo)) {
        Erro() << "Não foi possível gravar " << arquivo << '\n';
        return 1;
    }
    Saida() << "Memória de cálculo gravada em " << arquivo << " (" << registro.Vinculos.size() << " vínculos)\n";
    return 0;
}

const TRegistro registro({QStringLiteral("memoria"),
                          QStringLiteral("--pdf ARQUIVO [--empresa INSCRICAO [--pis PIS [--admissao DD/MM/AAAA]]]: "
                                         "grava em PDF a memória de cálculo dos vínculos do recolhimento, de uma "
                                         "empresa ou de um vínculo, com os valores de calcular"),
                          Memoria});
const TRegistroDesenho desenho(QStringLiteral("memoria"));

} // namespace
} // namespace Comandos
