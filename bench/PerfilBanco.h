#pragma once

// What a benchmark's operation sent to the database, listed by statement shape with the time the
// statements of each shape took, the costliest first.

#include "unBancoGravador.h"

#include <QString>
#include <algorithm>
#include <iostream>
#include <map>
#include <tuple>
#include <vector>

namespace PerfilBanco
{

inline void Mostrar(const TBancoGravador &gravador, std::size_t linhas = 12)
{
    // The shape of a statement: its text up to WHERE, VALUES or SET.
    std::map<QString, std::pair<int, double>> formas;
    const auto somar = [&](const QStringList &textos, const QVector<double> &tempos) {
        for (int i = 0; i < textos.size(); ++i) {
            QString forma = textos[i];
            for (const char *corte : {"WHERE", "VALUES", " SET "})
                forma = forma.section(QLatin1String(corte), 0, 0);
            auto &[n, s] = formas[forma.simplified().left(100)];
            ++n;
            s += tempos.value(i);
        }
    };
    somar(gravador.Consultas, gravador.TemposConsultas);
    // The slowest query as sent.
    const auto maior = std::max_element(gravador.TemposConsultas.cbegin(), gravador.TemposConsultas.cend());
    if (maior != gravador.TemposConsultas.cend())
        std::cout << "  consulta mais lenta (" << QString::number(*maior, 'f', 4).toStdString()
                  << " s): " << gravador.Consultas[maior - gravador.TemposConsultas.cbegin()].toStdString() << std::endl;
    somar(gravador.Comandos, gravador.TemposComandos);
    std::vector<std::tuple<double, int, QString>> ordem;
    for (const auto &[forma, dados] : formas)
        ordem.emplace_back(dados.second, dados.first, forma);
    std::sort(ordem.rbegin(), ordem.rend());
    for (std::size_t i = 0; i < ordem.size() && i < linhas; ++i)
        std::cout << "  " << QString::number(std::get<0>(ordem[i]), 'f', 3).toStdString() << " s " << std::get<1>(ordem[i])
                  << "x " << std::get<2>(ordem[i]).toStdString() << std::endl;
}

} // namespace PerfilBanco
