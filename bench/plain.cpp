// The reading loop as plain formatted extraction: an ifstream, >> into each
// cell, and the table written with ostream's default notation.  The
// benchmark times gradetable's own reader against it.
#include <fstream>
#include <iostream>

int main()
{
    double grades[6][6] = {};
    std::cout << 'X';
    std::ifstream infile("input.txt");
    for (int row = 0; row < 6 && infile.peek() != EOF; ++row) {
        for (int column = 0; column < 5; ++column)
            infile >> grades[row][column];
        std::cout << 'X';
    }
    std::ofstream outfile("output.txt");
    for (auto& row : grades) {
        for (double value : row) {
            std::cout << value << ' ';
            outfile << value << ' ';
        }
        std::cout << std::endl;
        outfile << std::endl;
    }
}
