// torvcli empresas, validar cnpj, validar cei: the employers of the register and the inscription
// checks the employer window uses.
#include "unComandos.h"

#include "unEmpresa.h"

namespace Comandos
{
namespace
{

int Empresas(const QStringList &)
{
    TEmpresa empresa;
    if (!empresa.ListarEmpresas()) {
        Saida() << "Nenhuma empresa cadastrada.\n";
        return 0;
    }
    for (empresa.Primeiro(); !empresa.Fim(); empresa.Proximo())
        Saida() << empresa.InscricaoFormatada() << '\t' << empresa.RazaoSocial << '\t' << empresa.QuantidadeVinculos()
                << '\n';
    return 0;
}

// The number as typed, with or without the mask's dots, slash and dash.
QString SemMascara(QString texto)
{
    texto.remove(QLatin1Char('.'));
    texto.remove(QLatin1Char('/'));
    texto.remove(QLatin1Char('-'));
    return texto.trimmed();
}

int ValidarInscricao(int tipo, const QStringList &argumentos)
{
    if (argumentos.size() != 1) {
        Erro() << "Informe um único número.\n";
        return 1;
    }
    TEstabelecimento estabelecimento;
    estabelecimento.TipoInscricao = tipo;
    estabelecimento.Inscricao = SemMascara(argumentos.first());
    if (estabelecimento.ValidarInscricao()) {
        Saida() << "valido\n";
        return 0;
    }
    Saida() << "invalido " << estabelecimento.Mensagem << '\n';
    return 1;
}

const TRegistro registroEmpresas({QStringLiteral("empresas"),
                                  QStringLiteral("empresas cadastradas: inscrição, razão social e número de vínculos"),
                                  Empresas});
const TRegistro registroCNPJ({QStringLiteral("validar cnpj"), QStringLiteral("VALOR: confere os dígitos de um CNPJ"),
                              [](const QStringList &argumentos) { return ValidarInscricao(1, argumentos); }});
const TRegistro registroCEI({QStringLiteral("validar cei"),
                             QStringLiteral("VALOR: confere o dígito de uma matrícula CEI"),
                             [](const QStringList &argumentos) { return ValidarInscricao(2, argumentos); }});

} // namespace
} // namespace Comandos
