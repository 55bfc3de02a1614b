// torvcli vinculos and torvcli validar cpf|pis|linha: the register's bonds and its check digits.
#include "unComandos.h"

#include "unEmpresa.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

namespace Comandos
{
namespace
{

int Vinculos(const QStringList &argumentos)
{
    TTrabalhador trabalhador;
    if (argumentos.size() >= 2 && argumentos[0] == QLatin1String("--empresa")) {
        const qint64 inscricao = TUtilitarios::TextoParaInteiroLongo(TUtilitarios::ExtrairDigitos(argumentos[1]));
        TEmpresa empresa;
        int tipo = 0;
        for (int t : {1, 2}) {
            if (empresa.LocalizarEmpresa(t, inscricao) && empresa.Quantidade() > 0) {
                tipo = t;
                break;
            }
        }
        if (tipo == 0) {
            Erro() << "Empresa não cadastrada: " << argumentos[1] << '\n';
            return 1;
        }
        trabalhador.ListarDaEmpresa(QString::number(tipo), QString::number(inscricao));
    } else if (!argumentos.isEmpty()) {
        Erro() << "Uso: torvcli vinculos [--empresa INSCRICAO]\n";
        return 2;
    } else {
        trabalhador.ListarTrabalhadores();
    }
    Saida() << "PIS\tNome\tCategoria\tAdmissão\tEstado\n";
    for (; !trabalhador.Fim(); trabalhador.Proximo()) {
        const TVinculo &v = trabalhador.Vinculo();
        Saida() << trabalhador.PIS << '\t' << trabalhador.Nome << '\t'
                << QStringLiteral("%1").arg(v.Categoria, 2, 10, QLatin1Char('0')) << '\t'
                << TUtilitarios::DataParaTexto(v.DataAdmissao) << '\t' << v.EstadoMovimento << '\n';
    }
    return 0;
}

// Prints the verdict of one check: "valido", or "invalido" and the message code.
int Veredito(const QString &codigo)
{
    if (codigo.isEmpty()) {
        Saida() << "valido\n";
        return 0;
    }
    Saida() << "invalido " << codigo << '\n';
    return 1;
}

// Runs one of the worker's digit checks on the typed value (dots and dashes dropped).
int ValidarCampo(const QStringList &argumentos, QString TTrabalhador::*campo, bool (TTrabalhador::*validar)(),
                 const char *codigoUso)
{
    if (argumentos.size() != 1)
        return Veredito(QLatin1String(codigoUso));
    TTrabalhador trabalhador;
    trabalhador.*campo = TUtilitarios::RemoverPontos(argumentos[0]).remove(QLatin1Char('-'));
    (trabalhador.*validar)();
    return Veredito(trabalhador.Mensagem);
}

int ValidarCPF(const QStringList &argumentos)
{
    return ValidarCampo(argumentos, &TTrabalhador::CPF, &TTrabalhador::ValidarCPF, "0038");
}

int ValidarPIS(const QStringList &argumentos)
{
    return ValidarCampo(argumentos, &TTrabalhador::PIS, &TTrabalhador::ValidarPIS, "0109");
}

int ValidarLinha(const QStringList &argumentos)
{
    const bool valida = TUtilitarios::ValidarLinhaDigitavel(argumentos.join(QString()));
    return Veredito(valida ? QString() : QStringLiteral("0242"));
}

const TRegistro registroVinculos(
    {QStringLiteral("vinculos"),
     QStringLiteral("[--empresa INSCRICAO] PIS, nome, categoria, admissão e estado dos vínculos"), Vinculos});
const TRegistro registroCPF({QStringLiteral("validar cpf"), QStringLiteral("CPF: dígitos verificadores"), ValidarCPF});
const TRegistro registroPIS({QStringLiteral("validar pis"), QStringLiteral("PIS/PASEP: dígito verificador"),
                             ValidarPIS});
const TRegistro registroLinha({QStringLiteral("validar linha"),
                               QStringLiteral("linha digitável: dígitos dos quatro blocos"), ValidarLinha});

} // namespace
} // namespace Comandos
