#pragma once
// The application's menu bar: its eight menus, built once into the menu model
// of the controls layer, which every document window shows as its own bar.
namespace Kit {
class MenuModel;
}

class Menu {
public:
    // The bar; the first call builds every menu, later calls build nothing.
    static Menu &instance();
    Kit::MenuModel &model() const;

    // Builds every menu of the bar, in bar order, into model.
    static void Build(Kit::MenuModel &model);

private:
    Menu();
};
